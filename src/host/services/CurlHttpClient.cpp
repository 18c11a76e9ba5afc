/*
 * Runs HTTP requests one at a time on a worker thread, in the order they were sent. Send queues a
 * request under the mutex; Work takes it, performs it with the lock released and posts the answer
 * to the completion queue, which must outlive this client. One condition variable serves both the
 * worker waiting for requests and Settle waiting for idleness, hence notify_all throughout.
 * Destruction drops queued requests unanswered and cuts short the one in progress.
 */
#include "host/services/CurlHttpClient.h"

#include <memory>
#include <optional>

#include "host/engine/CompletionQueue.h"
#include "host/services/CurlLibrary.h"

namespace rollway {
namespace {

// The data has no terminator, so its length comes from the two sizes. Returning any other count
// would make libcurl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// unique_ptr skips its deleter for a null handle, so a null library here is not dereferenced.
struct HandleCleanup {
  const CurlLibrary* curl;
  void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct HeadersCleanup {
  const CurlLibrary& curl;
  void operator()(curl_slist* list) const { curl.slistFreeAll(list); }
};
using Handle = std::unique_ptr<CURL, HandleCleanup>;
using Headers = std::unique_ptr<curl_slist, HeadersCleanup>;

// Asked now and then during a transfer; non-zero ends it.
int KeepGoing(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// A status such as 404 is still a completed transfer, with its code and body and no error text.
HttpResponse Perform(const CurlLibrary& library, CURL* curl, const HttpRequest& request,
                     std::atomic<bool>& stopping) {
  HttpResponse response;
  curl_slist* list = library.slistAppend(nullptr, "Accept: application/json");
  if (!request.body.empty()) list = library.slistAppend(list, "Content-Type: application/json");
  if (!request.token.empty()) {
    list = library.slistAppend(list, ("Authorization: Bearer " + request.token).c_str());
  }
  // Frees the list on every return, after the transfer that reads it has ended.
  const Headers headers(list, HeadersCleanup{library});
  char problem[CURL_ERROR_SIZE] = "";
  // Clears the last request's options, including pointers to its locals, yet keeps open
  // connections.
  library.easyReset(curl);
  library.easySetopt(curl, CURLOPT_URL, request.url.c_str());
  library.easySetopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "POST") {
    library.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    library.easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  library.easySetopt(curl, CURLOPT_HTTPHEADER, headers.get());
  library.easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  library.easySetopt(curl, CURLOPT_WRITEDATA, &response.body);
  library.easySetopt(curl, CURLOPT_ERRORBUFFER, problem);
  library.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CurlHttpClient::kConnectTimeoutMs);
  library.easySetopt(curl, CURLOPT_TIMEOUT_MS, CurlHttpClient::kTotalTimeoutMs);
  // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
  library.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  library.easySetopt(curl, CURLOPT_TCP_NODELAY, 1L);
  library.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Progress is off by default, and KeepGoing would not be called without this.
  library.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  library.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
  library.easySetopt(curl, CURLOPT_XFERINFODATA, &stopping);
  const CURLcode result = library.easyPerform(curl);
  // A partial body is dropped. The error buffer is preferred for its detail, with the generic text
  // for when it stays empty.
  if (result != CURLE_OK) {
    response.body.clear();
    response.error = *problem != '\0' ? problem : library.easyStrerror(result);
    return response;
  }
  library.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CompletionQueue& completions) : completions_(completions) {
  worker_ = std::thread([this] { Work(); });
}

// The flag is set under the mutex so the worker cannot miss it between testing its condition and
// sleeping. KeepGoing reads the same flag, so join need not wait for a whole transfer.
CurlHttpClient::~CurlHttpClient() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  worker_.join();
}

void CurlHttpClient::Send(HttpRequest request, Answer answer) {
  {
    const std::lock_guard lock(mutex_);
    waiting_.emplace_back(std::move(request), std::move(answer));
  }
  changed_.notify_all();
}

// On return the answers have been posted to the completion queue, though not necessarily run. Must
// not be called from the worker.
void CurlHttpClient::Settle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void CurlHttpClient::Work() {
  // Made for the first request, so that a game that never goes online never loads libcurl; then
  // one handle for the thread's life keeps the connection to the server open between requests.
  const CurlLibrary* library = nullptr;
  std::optional<Handle> curl;
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    auto [request, answer] = std::move(waiting_.front());
    waiting_.pop_front();
    // Set under the same lock as the pop, so Settle cannot see an empty queue while a request is
    // still in hand.
    busy_ = true;
    lock.unlock();
    if (!curl) {
      library = CurlLibrary::Get();
      // Filled even when start-up fails, so later requests report the error without trying again.
      curl.emplace(library != nullptr ? library->easyInit() : nullptr, HandleCleanup{library});
    }
    HttpResponse response;
    if (*curl) {
      response = Perform(*library, curl->get(), request, stopping_);
    } else {
      response.error = "the HTTP library could not start";
    }
    completions_.Post([answer = std::move(answer), response = std::move(response)]() mutable {
      answer(std::move(response));
    });
    lock.lock();
    // Cleared after the post, which is what lets Settle promise that the answer is queued.
    busy_ = false;
    changed_.notify_all();
  }
}

std::unique_ptr<HttpClient> MakeHttpClient(CompletionQueue& completions) {
  return std::make_unique<CurlHttpClient>(completions);
}

}  // namespace rollway
