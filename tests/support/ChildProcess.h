#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace rollway::testing {

// A program run by a test, its output in a file; stopped (SIGTERM, then waited for) when it
// goes out of scope.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& output);
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Running() const { return pid_ > 0; }
  // SIGTERM and wait; returns the exit status (-1 for none).
  int Stop();
  // SIGKILL, as a crash or a phone killing the app would.
  void Kill();
  // Waits for the program to end by itself; the exit status.
  int Wait();

 private:
  pid_t pid_ = -1;
};

// A TCP port on 127.0.0.1 that nothing listens on right now.
int FreeLoopbackPort();
// Whether something accepts connections on 127.0.0.1:port, trying for up to `seconds`.
bool WaitForPort(int port, double seconds);

}  // namespace rollway::testing
