#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace rollway::testing {

// A program started by a test, its output going to a file; killed with SIGKILL and reaped when
// destroyed if still running, so that a failing test leaves no process behind.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& output);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // Sends the signal and waits for the process to end; returns its wait status.
  int Stop(int signal);
  // Waits for the process to end by itself; returns its wait status.
  int Wait();

 private:
  pid_t pid_ = -1;
  int status_ = 0;
};

}  // namespace rollway::testing
