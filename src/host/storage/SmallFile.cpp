#include "host/storage/SmallFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

std::optional<std::string> Ignore(const std::filesystem::path& path, const std::string& why) {
  Log::Error("Ignoring '" + Printable(path.string()) + "': " + why + "; using the defaults");
  return std::nullopt;
}

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

}  // namespace

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO there does not hold the game up before it is seen to be one.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) return Ignore(path, Reason(errno));
  struct stat file {};
  if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    close(fd);
    return Ignore(path, "not a regular file");
  }
  // One byte past the limit tells a file that is too large, whatever size it claims.
  std::string text(kSmallFileLimit + 1, '\0');
  std::size_t got = 0;
  int failed = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (failed != 0) return Ignore(path, Reason(failed));
  if (got > kSmallFileLimit) {
    return Ignore(path, "larger than " + std::to_string(kSmallFileLimit) + " bytes");
  }
  text.resize(got);
  return text;
}

}  // namespace rollway
