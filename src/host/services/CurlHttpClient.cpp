#include "host/services/CurlHttpClient.h"

#include <memory>

#include <curl/curl.h>

#include "host/engine/CompletionQueue.h"

namespace rollway {
namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Asked now and then during a transfer; non-zero ends it.
int KeepGoing(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

HttpResponse Perform(CURL* curl, const HttpRequest& request, std::atomic<bool>& stopping) {
  HttpResponse response;
  curl_slist* list = curl_slist_append(nullptr, "Accept: application/json");
  if (!request.body.empty()) list = curl_slist_append(list, "Content-Type: application/json");
  if (!request.token.empty()) {
    list = curl_slist_append(list, ("Authorization: Bearer " + request.token).c_str());
  }
  const Headers headers(list, curl_slist_free_all);
  char problem[CURL_ERROR_SIZE] = "";
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, problem);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CurlHttpClient::kConnectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, CurlHttpClient::kTotalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, KeepGoing);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping);
  const CURLcode result = curl_easy_perform(curl);
  if (result != CURLE_OK) {
    response.body.clear();
    response.error = *problem != '\0' ? problem : curl_easy_strerror(result);
    return response;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CompletionQueue& completions) : completions_(completions) {
  // Once per process, before any thread of ours uses the library.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)started;
  worker_ = std::thread([this] { Work(); });
}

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

void CurlHttpClient::Settle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void CurlHttpClient::Work() {
  // One handle for the thread's life keeps the connection to the server open between requests.
  const Handle curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    auto [request, answer] = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    lock.unlock();
    HttpResponse response;
    if (curl) {
      response = Perform(curl.get(), request, stopping_);
    } else {
      response.error = "the HTTP library could not start";
    }
    completions_.Post([answer = std::move(answer), response = std::move(response)]() mutable {
      answer(std::move(response));
    });
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

std::unique_ptr<HttpClient> MakeHttpClient(CompletionQueue& completions) {
  return std::make_unique<CurlHttpClient>(completions);
}

}  // namespace rollway
