/*
 * Mounts a tmpfs of a chosen size over a folder, so that a test can run out of space or lose write
 * access.
 */
#include "support/SmallDisk.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace rollway::testing {

namespace fs = std::filesystem;

SmallDisk::SmallDisk(const fs::path& where, const std::string& size) : where_(where) {
  fs::create_directories(where);
  // Making the mounts private comes before the tmpfs mount, which could otherwise propagate out of
  // the new namespace.
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
    problem_ = std::string("cannot mount a small file system: ") + std::strerror(errno);
  }
}

SmallDisk::~SmallDisk() {
  // Detaching works even while files on it are open.
  if (problem_.empty()) umount2(where_.c_str(), MNT_DETACH);
}

void SmallDisk::Fill() {
  const int fd = open((where_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::string block(4096, 'f');
  // Whole blocks fill it quickly; single bytes then use up what remains.
  while (write(fd, block.data(), block.size()) > 0) {
  }
  while (write(fd, "f", 1) > 0) {
  }
  close(fd);
}

void SmallDisk::Free() { fs::remove(where_ / "filler"); }

bool SmallDisk::MakeReadOnly() {
  return mount("tmpfs", where_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

}  // namespace rollway::testing
