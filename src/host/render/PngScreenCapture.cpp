#include "host/render/PngScreenCapture.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <system_error>

#include <GLES3/gl3.h>
#include <stb_image_write.h>

namespace rollway {

void PngScreenCapture::CaptureScreenshot(const std::string& fileName) {
  pending_.push_back(dataFolder_ / fileName);
}

std::vector<std::filesystem::path> PngScreenCapture::WritePending(int width, int height) {
  std::vector<std::filesystem::path> written;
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
  for (const std::filesystem::path& path : pending_) {
    std::filesystem::path partial = path;
    partial += ".part";
    std::error_code error;
    const bool encoded = stbi_write_png(partial.string().c_str(), width, height, 4, image.data(),
                                        static_cast<int>(rowBytes)) != 0;
    if (encoded) std::filesystem::rename(partial, path, error);
    if (encoded && !error) {
      written.push_back(path);
    } else {
      std::filesystem::remove(partial, error);
      ++failures_;
      std::cerr << "rollway: cannot write the screen capture '" << path.string() << "'\n";
    }
  }
  pending_.clear();
  return written;
}

}  // namespace rollway
