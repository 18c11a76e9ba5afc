/*
 * Replaces a file by filling a sibling, syncing and closing it, then renaming it into place; the
 * first failure stops the sequence and its reason is returned.
 */
#include "host/storage/WholeFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextForm.h"

namespace rollway {
namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Every byte to the file and onto the disk. Returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    // Treated as a full disk, so that a write making no progress cannot loop forever.
    if (wrote == 0) return ENOSPC;
    done += static_cast<std::size_t>(wrote);
  }
  return fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
  std::filesystem::path partial = path;
  partial += ".part";
  // O_NONBLOCK keeps a FIFO at this name from hanging the open, and O_NOFOLLOW refuses a symlink.
  // O_TRUNC is left out so that nothing is emptied before the type check.
  const int fd =
      open(partial.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return Reason(errno);
  struct stat made {};
  if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
    close(fd);
    return "'" + Printable(partial.string()) + "' is not a regular file";
  }
  // A leftover partial file keeps its old mode and length, so both are reset here.
  int failed = fchmod(fd, mode) == 0 && ftruncate(fd, 0) == 0 ? WriteAll(fd, bytes) : errno;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0 && rename(partial.c_str(), path.c_str()) != 0) failed = errno;
  if (failed == 0) return "";
  unlink(partial.c_str());
  return Reason(failed);
}

}  // namespace rollway
