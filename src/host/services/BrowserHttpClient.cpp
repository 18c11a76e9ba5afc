/*
 * Sends HTTP requests through emscripten's fetch without blocking. Send gathers everything the
 * request points to in one heap object, hands its ownership to the fetch as userData, and starts
 * it. Finish reclaims that object, copies the result out and posts the answer to the completion
 * queue, so the caller's function runs from the queue and not inside the fetch callback.
 */
#include "host/services/BrowserHttpClient.h"

#include <cstring>
#include <memory>
#include <vector>

#include <emscripten/fetch.h>

#include "host/engine/CompletionQueue.h"

namespace rollway {
namespace {

// What a request needs until its callback: fetch keeps pointers into it.
struct InFlight {
  CompletionQueue* completions;
  HttpClient::Answer answer;
  HttpRequest request;
  // Owns the text that an entry in headers points to, so it must not change once that entry is
  // added.
  std::string authorization;
  std::vector<const char*> headers;
};

// Serves success and failure alike. An HTTP error such as 404 keeps its status and body with no
// error text; only status 0 sets one.
void Finish(emscripten_fetch_t* fetch) {
  std::unique_ptr<InFlight> flight(static_cast<InFlight*>(fetch->userData));
  HttpResponse response;
  response.status = fetch->status;
  if (fetch->data != nullptr) response.body.assign(fetch->data, fetch->numBytes);
  // The browser answers 0 for a request that never reached the server (offline, refused,
  // blocked by its origin rules).
  if (response.status == 0) response.error = "the server cannot be reached";
  // Closing frees the fetch and its data, so the body has to be copied before this.
  emscripten_fetch_close(fetch);
  flight->completions->Post(
      [answer = std::move(flight->answer), response]() mutable { answer(std::move(response)); });
}

}  // namespace

void BrowserHttpClient::Send(HttpRequest request, Answer answer) {
  auto flight = std::make_unique<InFlight>();
  flight->completions = &completions_;
  flight->answer = std::move(answer);
  flight->request = std::move(request);
  // Fetch reads a flat list of alternating names and values that ends at a null pointer.
  flight->headers = {"Accept", "application/json"};
  if (!flight->request.body.empty()) {
    flight->headers.insert(flight->headers.end(), {"Content-Type", "application/json"});
  }
  if (!flight->request.token.empty()) {
    flight->authorization = "Bearer " + flight->request.token;
    flight->headers.insert(flight->headers.end(), {"Authorization", flight->authorization.c_str()});
  }
  flight->headers.push_back(nullptr);

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  // The attributes were zeroed by the init call, so leaving the last byte unwritten keeps the
  // method terminated.
  std::strncpy(attributes.requestMethod, flight->request.method.c_str(),
               sizeof attributes.requestMethod - 1);
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = kTimeoutMs;
  attributes.requestHeaders = flight->headers.data();
  if (!flight->request.body.empty()) {
    attributes.requestData = flight->request.body.data();
    attributes.requestDataSize = flight->request.body.size();
  }
  attributes.onsuccess = Finish;
  attributes.onerror = Finish;
  attributes.userData = flight.get();
  // A local copy, so the URL does not depend on the flight after its ownership has passed on.
  const std::string url = flight->request.url;
  flight.release();  // Finish takes it back
  emscripten_fetch(&attributes, url.c_str());
}

std::unique_ptr<HttpClient> MakeHttpClient(CompletionQueue& completions) {
  return std::make_unique<BrowserHttpClient>(completions);
}

}  // namespace rollway
