#include "host/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rollway {
namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// A file with no name, so that nothing is left behind if the game is killed right here. Returns
// 0 or the errno of the failure.
int ProbeWrite(const std::filesystem::path& folder) {
  int fd = -1;
#ifdef O_TMPFILE
  fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  if (fd < 0) {
    // Where unnamed files are not to be had: a named one, removed at once.
    const std::filesystem::path probe = folder / ".write-check";
    fd = open(probe.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) unlink(probe.c_str());
  }
  if (fd < 0) return errno;
  const bool written = write(fd, "ok", 2) == 2;
  const int error = written ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "rollway";
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
  return base / ".local" / "share" / "rollway";
}

DataFolder::DataFolder(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code error;
  std::filesystem::create_directories(path_, error);
  if (error || !std::filesystem::is_directory(path_)) {
    problem_ =
        "Cannot create the data folder " + path_.string() + (error ? ": " + error.message() : "");
    return;
  }
  // A full disk is the store's to report: the game still plays on what it can read.
  if (const int failed = ProbeWrite(path_); failed != 0 && failed != ENOSPC && failed != EDQUOT) {
    problem_ = "Cannot write to the data folder " + path_.string() + ": " + Reason(failed);
    return;
  }
  const std::filesystem::path lockFile = path_ / kDataFolderLockName;
  lock_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock_ < 0) {
    problem_ = "Cannot lock the data folder " + path_.string() + ": " + Reason(errno);
    return;
  }
  if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    const int failed = errno;
    close(lock_);
    lock_ = -1;
    problem_ = failed == EWOULDBLOCK
                   ? "Another game is already running on the data folder " + path_.string()
                   : "Cannot lock the data folder " + path_.string() + ": " + Reason(failed);
  }
}

DataFolder::~DataFolder() {
  if (lock_ >= 0) close(lock_);
}

}  // namespace rollway
