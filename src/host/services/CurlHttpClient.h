#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "host/services/HttpClient.h"

namespace rollway {

class CompletionQueue;

// HTTP through libcurl on a worker thread of its own: one connection kept alive between
// requests, bounded connect and total times, requests in the order they were sent.
class CurlHttpClient final : public HttpClient {
 public:
  static constexpr long kConnectTimeoutMs = 3000;
  static constexpr long kTotalTimeoutMs = 10000;

  explicit CurlHttpClient(CompletionQueue& completions);
  // Cuts the request in flight short and drops those not yet sent: quitting never waits on the
  // network.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Send(HttpRequest request, Answer answer) override;
  void Settle() override;

 private:
  void Work();

  CompletionQueue& completions_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<HttpRequest, Answer>> waiting_;
  bool busy_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

}  // namespace rollway
