/*
 * Queues screenshot requests by path and serves them all from one read of the framebuffer. The
 * pixels are made opaque, turned the right way up and encoded once, and the same bytes then go to
 * each requested path. A path that fails is recorded with its reason and does not stop the others.
 */
#include "host/render/PngScreenCapture.h"

#include <algorithm>
#include <cstdint>

#include <GLES3/gl3.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include "host/storage/WholeFile.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

std::string EncodePng(const std::vector<std::uint8_t>& image, int width, int height) {
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  // The encoder hands its output over in pieces, which the callback appends. On failure what has
  // gathered is dropped, so an empty string is the one sign of an error.
  if (stbi_write_png_to_func(append, &png, width, height, 4, image.data(), width * 4) == 0) {
    png.clear();
  }
  return png;
}

// A device, FIFO or folder at the path is not ours to replace, nor is one a symlink leads to.
std::string WritePicture(const fs::path& path, const std::string& png) {
  if (png.empty()) return "the picture could not be encoded";
  struct stat there {};
  // stat follows links, so a link is judged by what it leads to. Where stat fails, as for a file
  // that does not exist yet, the write goes ahead and reports its own errors.
  if (stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) return "not a regular file";
  return WriteWholeFile(path, png);
}

}  // namespace

void PngScreenCapture::CaptureScreenshot(const std::string& fileName) {
  pending_.push_back(dataFolder_ / fileName);
}

std::vector<fs::path> PngScreenCapture::WritePending(int width, int height) {
  std::vector<fs::path> written;
  // A frame without a size leaves the requests queued for a later call.
  if (pending_.empty() || width <= 0 || height <= 0) return written;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  // Rows must arrive without padding, since the offsets below count exactly `rowBytes` for each.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Blending leaves its own alpha in the framebuffer, which would show as see-through patches in
  // the PNG.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // GL rows start at the bottom, PNG rows at the top.
  std::vector<std::uint8_t> image(pixels.size());
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * row, rowBytes,
                image.end() - static_cast<std::ptrdiff_t>(rowBytes) * (row + 1));
  }
  const std::string png = EncodePng(image, width, height);
  for (const fs::path& path : pending_) {
    if (const std::string why = WritePicture(path, png); why.empty()) {
      written.push_back(path);
    } else {
      failures_.push_back("'" + Printable(path.string()) + "': " + why);
    }
  }
  // Failed paths go too: they are not tried again on the next frame.
  pending_.clear();
  return written;
}

}  // namespace rollway
