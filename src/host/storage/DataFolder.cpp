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
  const int folder = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    problem_ = "Cannot read the data folder " + path_.string() + ": " + Reason(errno);
    return;
  }
  // A folder that cannot be written (a read-only mount, another user's) or has no room still
  // plays on what it holds: the store says that progress cannot be saved.
  Lock(folder);
  if (lock_ != folder) close(folder);
}

// The lock file is opened read-write where it can be made, read-only where it cannot (a lock
// works on either); in a folder where neither can be, the folder itself is locked.
void DataFolder::Lock(int folder) {
  const std::filesystem::path lockFile = path_ / kDataFolderLockName;
  lock_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock_ < 0) lock_ = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (lock_ < 0) lock_ = folder;
  if (flock(lock_, LOCK_EX | LOCK_NB) == 0) return;
  const int failed = errno;
  if (lock_ != folder) close(lock_);
  lock_ = -1;
  problem_ = failed == EWOULDBLOCK
                 ? "Another game is already running on the data folder " + path_.string()
                 : "Cannot lock the data folder " + path_.string() + ": " + Reason(failed);
}

DataFolder::~DataFolder() {
  if (lock_ >= 0) close(lock_);
}

}  // namespace rollway
