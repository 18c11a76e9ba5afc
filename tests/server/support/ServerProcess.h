#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "server/support/ChildProcess.h"

namespace rollway::testing {

// A rollway-server of the test's own on a free loopback port. Its clock is the one in
// `clockFile` when given (see ServerClock.h).
class ServerProcess {
 public:
  ServerProcess(const std::string& redisUrl, const std::vector<std::string>& options = {},
                const std::filesystem::path& clockFile = {});
  ~ServerProcess();

  int Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  httplib::Client Client() const;
  // SIGTERM, then the exit status as waitpid reports it.
  int Stop();
  bool Running() { return process_->Running(); }

 private:
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

// Sets the time a test clock file tells, in seconds since 1970-01-01 UTC.
void SetClock(const std::filesystem::path& clockFile, long long seconds);

}  // namespace rollway::testing
