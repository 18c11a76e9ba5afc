#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace rollway::testing {

struct HttpAnswer {
  long status = 0;  // 0: no answer
  std::string body;
};

// A real redis-server and a real rollway-server on free loopback ports, with their own folder;
// the limits are lifted so that tests may make accounts and reports quickly.
class OnlineService {
 public:
  explicit OnlineService(std::filesystem::path serverProgram);

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(serverPort_); }
  // rollway-server alone; Redis and its data stay. It comes back on the same address.
  void StopServer();
  void StartServer();
  HttpAnswer Get(const std::string& path) const { return Send("GET", path, "", ""); }
  HttpAnswer Post(const std::string& path, const std::string& body,
                  const std::string& token = "") const {
    return Send("POST", path, body, token);
  }
  // What a server process and Redis wrote, for a failing test's message.
  std::string Output() const;

 private:
  HttpAnswer Send(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& token) const;

  std::filesystem::path program_;
  TempFolder folder_;
  int redisPort_ = 0;
  int serverPort_ = 0;
  std::unique_ptr<ChildProcess> redis_;
  std::unique_ptr<ChildProcess> server_;
};

}  // namespace rollway::testing
