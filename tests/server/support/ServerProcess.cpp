/*
 * Runs the server binary as a child process for a test and learns from its first output line which
 * port it got. The constructor waits for that line, so the port, the address and the clients are
 * ready once the object exists. SetClock needs no such object: it only replaces the file whose
 * path the constructor put in the child's environment.
 */
#include "server/support/ServerProcess.h"

#include <fstream>
#include <stdexcept>

#include <signal.h>

#include "server/ServerClock.h"

namespace rollway::testing {

ServerProcess::ServerProcess(const std::string& redisUrl, const std::vector<std::string>& options,
                             const std::filesystem::path& clockFile) {
  std::vector<std::string> arguments = {ROLLWAY_SERVER_BINARY, "--listen", "127.0.0.1:0", "--redis",
                                        redisUrl};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<std::string> environment;
  if (!clockFile.empty()) {
    environment.push_back(std::string(server::ServerClock::kTestFileVariable) + "=" +
                          clockFile.string());
  }
  process_ = std::make_unique<ChildProcess>(arguments, environment);
  const std::string line = process_->ReadLine(std::chrono::seconds(20));
  const size_t colon = line.rfind(':');
  if (!line.starts_with("rollway-server listening on ") || colon == std::string::npos) {
    throw std::runtime_error("rollway-server did not start: \"" + line + "\"");
  }
  port_ = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() = default;

httplib::Client ServerProcess::Client() const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(10, 0);
  return client;
}

int ServerProcess::Stop() { return process_->Stop(SIGTERM); }

void SetClock(const std::filesystem::path& clockFile, long long seconds) {
  const std::filesystem::path next = clockFile.string() + ".next";
  // The temporary stream closes at the end of this statement, so the number is written out before
  // the rename.
  std::ofstream(next) << seconds << "\n";
  // Renamed into place so that the server never reads half a number.
  std::filesystem::rename(next, clockFile);
}

}  // namespace rollway::testing
