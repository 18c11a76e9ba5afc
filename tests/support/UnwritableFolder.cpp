/*
 * Makes a folder read-only for the lifetime of an object. Permission bits do not stop root, so
 * root gets a read-only bind mount in a private mount namespace; other users have the write bits
 * removed and put back by the destructor.
 */
#include "support/UnwritableFolder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace rollway::testing {

namespace fs = std::filesystem;

UnwritableFolder::UnwritableFolder(fs::path folder) : folder_(std::move(folder)) {
  if (geteuid() == 0) {
    const char* where = folder_.c_str();
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(where, where, nullptr, MS_BIND, nullptr) != 0) {
      problem_ = std::string("cannot mount the folder read-only: ") + std::strerror(errno);
      return;
    }
    // Set before the remount, so that the bind mount is detached even if that step fails.
    mounted_ = true;
    // A bind mount takes the read-only flag only in a second, remounting call.
    if (mount(nullptr, where, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      problem_ = std::string("cannot mount the folder read-only: ") + std::strerror(errno);
    }
    return;
  }
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms searchable =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (!entry.is_regular_file()) continue;
    modes_.emplace_back(entry.path(), entry.status().permissions());
    fs::permissions(entry.path(), readable);
  }
  modes_.emplace_back(folder_, fs::status(folder_).permissions());
  // The search bits stay, or the files inside could not be opened for reading.
  fs::permissions(folder_, readable | searchable);
}

UnwritableFolder::~UnwritableFolder() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  std::error_code ignored;
  for (auto mode = modes_.rbegin(); mode != modes_.rend(); ++mode) {
    fs::permissions(mode->first, mode->second, ignored);
  }
}

}  // namespace rollway::testing
