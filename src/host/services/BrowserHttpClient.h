#pragma once

#include "host/services/HttpClient.h"

namespace rollway {

class CompletionQueue;

// HTTP through emscripten's fetch: the browser does the waiting, and its callbacks, which come
// between frames, put each answer in the completion queue.
class BrowserHttpClient final : public HttpClient {
 public:
  static constexpr unsigned kTimeoutMs = 10000;

  explicit BrowserHttpClient(CompletionQueue& completions) : completions_(completions) {}

  void Send(HttpRequest request, Answer answer) override;
  // The page's frames take real time: nothing to wait for.
  void Settle() override {}

 private:
  CompletionQueue& completions_;
};

}  // namespace rollway
