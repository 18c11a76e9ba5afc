#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rollway {

class CompletionQueue;

struct HttpRequest {
  std::string method;  // GET, POST or DELETE
  std::string url;
  std::string body;   // JSON; empty for none
  std::string token;  // sent as a bearer token when not empty; never logged
};

struct HttpResponse {
  long status = 0;  // 0: no answer (refused, timed out, unreachable)
  std::string body;
  std::string error;  // why there was no answer, for the summary; never holds the token
};

// Requests to the online service that never hold up a frame: each answer reaches the game
// thread through the completion queue, at the start of a frame.
class HttpClient {
 public:
  using Answer = std::function<void(HttpResponse)>;

  virtual ~HttpClient() = default;
  virtual void Send(HttpRequest request, Answer answer) = 0;
  // Waits until every request sent so far has its answer posted: for the headless runner,
  // whose frames take no real time, so that an answer comes at the frame after its request.
  virtual void Settle() = 0;
};

// This build's client: libcurl on a worker thread, or the browser's fetch.
std::unique_ptr<HttpClient> MakeHttpClient(CompletionQueue& completions);

}  // namespace rollway
