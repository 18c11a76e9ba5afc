#include "platform/Texture.h"

#include <algorithm>
#include <cstddef>

namespace rollway {
namespace {

TextureLevel Halve(int width, int height, const std::vector<std::uint8_t>& rgba) {
  TextureLevel level;
  level.width = std::max(width / 2, 1);
  level.height = std::max(height / 2, 1);
  level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
  const auto at = [&](int x, int y, int channel) -> unsigned {
    const std::size_t pixel =
        static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1);
    return rgba[pixel * 4 + channel];
  };
  for (int y = 0; y < level.height; ++y) {
    for (int x = 0; x < level.width; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        const unsigned sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                             at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel);
        level.rgba[(static_cast<std::size_t>(y) * level.width + x) * 4 + channel] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return level;
}

}  // namespace

void MakeMipLevels(Texture& texture) {
  texture.mipLevels.clear();
  int width = texture.width;
  int height = texture.height;
  const std::vector<std::uint8_t>* above = &texture.rgba;
  while (width > 1 || height > 1) {
    texture.mipLevels.push_back(Halve(width, height, *above));
    width = texture.mipLevels.back().width;
    height = texture.mipLevels.back().height;
    above = &texture.mipLevels.back().rgba;
  }
}

}  // namespace rollway
