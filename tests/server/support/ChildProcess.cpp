/*
 * Starts a program with posix_spawnp and looks after its process id, wait status and output. The
 * two constructors differ in where the output goes, a file or a pipe, and both finish in Spawn.
 * Running and Wait reap an ended child, keep its status in status_ and set pid_ to -1, which later
 * calls take as ended. ReadLine and ReadAll draw on one buffer that ReadSome fills from the pipe.
 */
#include "server/support/ChildProcess.h"

#include <stdexcept>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rollway::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Comes after the open because the actions run in order: standard error then shares the file
  // just opened as standard output.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  Spawn(argv, &actions, {});
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  output_ = pipeEnds[0];
  try {
    Spawn(argv, &actions, environment);
  } catch (...) {
    // The destructor does not run when a constructor throws, so both ends are closed here.
    close(pipeEnds[1]);
    close(output_);
    throw;
  }
  // The test must not keep the write end: while a copy is open the pipe has no end, and ReadAll
  // would wait out its timeout.
  close(pipeEnds[1]);
}

void ChildProcess::Spawn(const std::vector<std::string>& argv, void* fileActions,
                         const std::vector<std::string>& environment) {
  auto* actions = static_cast<posix_spawn_file_actions_t*>(fileActions);
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (char** variable = environ; *variable != nullptr; ++variable) envp.push_back(*variable);
  for (const auto& variable : environment) envp.push_back(const_cast<char*>(variable.c_str()));
  envp.push_back(nullptr);
  // posix_spawnp returns the error code itself instead of setting errno. args and envp point into
  // the caller's strings, which outlive the call.
  const int rc = posix_spawnp(&pid_, args[0], actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(actions);
  if (rc != 0) {
    pid_ = -1;
    throw std::system_error(rc, std::generic_category(), "cannot start " + argv.front());
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Stop(SIGKILL);
  if (output_ >= 0) close(output_);
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, &status_, WNOHANG) == 0) return true;
  // The child is reaped now and its number may go to another process; forgetting it keeps Stop
  // from signalling a stranger.
  pid_ = -1;
  return false;
}

int ChildProcess::Stop(int signal) {
  // Never without a child: kill(-1, ...) would reach every process of the user.
  if (pid_ > 0) kill(pid_, signal);
  return Wait();
}

int ChildProcess::Wait() {
  if (pid_ > 0) {
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }
  return status_;
}

bool ChildProcess::ReadSome(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  pollfd ready{output_, POLLIN, 0};
  if (output_ < 0 || left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
    return false;
  }
  char chunk[512];
  const ssize_t got = read(output_, chunk, sizeof chunk);
  // 0 is the end of the pipe and a negative value an error; both end the reading.
  if (got <= 0) return false;
  buffered_.append(chunk, static_cast<size_t>(got));
  return true;
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  size_t end = buffered_.find('\n');
  while (end == std::string::npos && ReadSome(deadline)) end = buffered_.find('\n');
  // Output without a newline stays buffered: after "a\nb" the first call returns "a", the second
  // "", and ReadAll still gets "b".
  if (end == std::string::npos) return "";
  std::string line = buffered_.substr(0, end);
  buffered_.erase(0, end + 1);
  return line;
}

std::string ChildProcess::ReadAll(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ReadSome(deadline)) {
  }
  return std::exchange(buffered_, std::string());
}

}  // namespace rollway::testing
