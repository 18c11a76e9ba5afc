/*
 * Runs Redis and rollway-server as child processes and talks to the server over HTTP with libcurl.
 * The ports are chosen once, in the constructor, so a restarted server finds the same Redis and
 * keeps its address. On destruction the server stops first, then Redis, and the folder they write
 * to goes last.
 */
#include "support/OnlineService.h"

#include <stdexcept>

#include <curl/curl.h>

#include "support/FileText.h"

namespace rollway::testing {
namespace {

// libcurl may deliver a body in several pieces, hence the append; returning any other count would
// abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

}  // namespace

OnlineService::OnlineService(std::filesystem::path serverProgram)
    : program_(std::move(serverProgram)),
      redisPort_(FreeLoopbackPort()),
      serverPort_(FreeLoopbackPort()) {
  // Without daemonizing, Redis stays the very process that ChildProcess signals and waits for.
  redis_ = std::make_unique<ChildProcess>(
      "/usr/bin/redis-server",
      std::vector<std::string>{"--port", std::to_string(redisPort_), "--bind", "127.0.0.1", "--dir",
                               folder_.Path().string(), "--appendonly", "yes", "--appendfsync",
                               "everysec", "--save", "", "--daemonize", "no"},
      folder_.Path() / "redis.txt");
  if (!WaitForPort(redisPort_, 10)) throw std::runtime_error("redis-server did not start");
  StartServer();
}

// Call StopServer before starting again: the new process is launched before the assignment drops
// the old one, and both would want the same port.
void OnlineService::StartServer() {
  server_ = std::make_unique<ChildProcess>(
      program_,
      std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(serverPort_), "--redis",
                               "redis://127.0.0.1:" + std::to_string(redisPort_), "--account-rate",
                               "100000", "--report-rate", "100000,100000"},
      folder_.Path() / "server.txt");
  if (!WaitForPort(serverPort_, 10)) throw std::runtime_error("rollway-server did not start");
}

void OnlineService::StopServer() { server_.reset(); }

HttpAnswer OnlineService::Send(const std::string& method, const std::string& path,
                               const std::string& body, const std::string& token) const {
  HttpAnswer answer;
  CURL* curl = curl_easy_init();
  const std::string url = Url() + path;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  if (!token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl does not copy these bytes, so body must live until the transfer ends.
  if (method == "POST") curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
  // An HTTP error such as 404 still counts as CURLE_OK and fills in its status; only a failed
  // transfer leaves it at 0.
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  return answer;
}

std::string OnlineService::Output() const {
  return "rollway-server:\n" + ReadFile(folder_.Path() / "server.txt") + "redis-server:\n" +
         ReadFile(folder_.Path() / "redis.txt");
}

}  // namespace rollway::testing
