#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace rollway::testing {

// A program started by a test; killed with SIGKILL and reaped when destroyed if still running,
// so that a failing test leaves no process behind.
class ChildProcess {
 public:
  // Standard output and error go to the file `output`.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
  // Standard output comes back through a pipe (ReadLine, ReadAll), standard error goes to the
  // test's; `environment` ("NAME=VALUE") is added to the test's own.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // Sends the signal and waits for the process to end; returns its wait status.
  int Stop(int signal);
  // Waits for the process to end by itself; returns its wait status.
  int Wait();
  // The next line of the piped output, or "" when none came within `timeout`.
  std::string ReadLine(std::chrono::milliseconds timeout);
  // The piped output up to its end, or what came within `timeout`.
  std::string ReadAll(std::chrono::milliseconds timeout);

 private:
  void Spawn(const std::vector<std::string>& argv, void* fileActions,
             const std::vector<std::string>& environment);
  // Appends what the pipe has within the time left; false at its end or when time is up.
  bool ReadSome(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int status_ = 0;
  int output_ = -1;
  std::string buffered_;
};

}  // namespace rollway::testing
