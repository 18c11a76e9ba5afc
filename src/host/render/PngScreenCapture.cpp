#include "host/render/PngScreenCapture.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <GLES3/gl3.h>
#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextForm.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& image, int width, int height) {
  std::vector<std::uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, image.data(), width * 4) == 0) {
    png.clear();
  }
  return png;
}

// Every byte to the file and onto the disk. Returns 0 or the errno of the failure.
int WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return errno;
    if (wrote == 0) return ENOSPC;
    done += static_cast<std::size_t>(wrote);
  }
  return fsync(fd) == 0 ? 0 : errno;
}

// The complete file beside `path`, renamed over it only once it is whole: a failed or short
// write leaves what was there. Returns "" or why the file could not be written.
std::string WriteInPlace(const fs::path& path, const std::vector<std::uint8_t>& png) {
  if (png.empty()) return "the picture could not be encoded";
  // A device, FIFO or folder at the path is not ours to replace (nor is one a symlink leads to).
  struct stat there {};
  if (stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return "not a regular file";
  fs::path partial = path;
  partial += ".part";
  const int fd =
      open(partial.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return Reason(errno);
  struct stat made {};
  if (fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
    close(fd);
    return "'" + Printable(partial.string()) + "' is not a regular file";
  }
  int failed = ftruncate(fd, 0) == 0 ? WriteAll(fd, png) : errno;
  if (close(fd) != 0 && failed == 0) failed = errno;
  if (failed == 0 && rename(partial.c_str(), path.c_str()) != 0) failed = errno;
  if (failed == 0) return "";
  unlink(partial.c_str());
  return Reason(failed);
}

}  // namespace

void PngScreenCapture::CaptureScreenshot(const std::string& fileName) {
  pending_.push_back(dataFolder_ / fileName);
}

std::vector<fs::path> PngScreenCapture::WritePending(int width, int height) {
  std::vector<fs::path> written;
  if (pending_.empty() || width <= 0 || height <= 0) return written;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // GL rows start at the bottom, PNG rows at the top.
  std::vector<std::uint8_t> image(pixels.size());
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * row, rowBytes,
                image.end() - static_cast<std::ptrdiff_t>(rowBytes) * (row + 1));
  }
  const std::vector<std::uint8_t> png = EncodePng(image, width, height);
  for (const fs::path& path : pending_) {
    if (const std::string why = WriteInPlace(path, png); why.empty()) {
      written.push_back(path);
    } else {
      failures_.push_back("'" + Printable(path.string()) + "': " + why);
    }
  }
  pending_.clear();
  return written;
}

}  // namespace rollway
