/*
 * Builds a texture's chain of smaller copies by averaging. MakeMipLevels feeds each finished level
 * back into Halve until both sides are 1, so a 4x2 texture gets levels of 2x1 and 1x1, while a 1x1
 * texture gets none.
 */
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
  // A last odd row or column is its own neighbour.
  for (int y = 0; y < level.height; ++y) {
    // The clamps matter once a side has shrunk to 1: both samples then come from the same row or
    // column instead of running past the pixels.
    const std::uint8_t* top =
        rgba.data() + static_cast<std::size_t>(std::min(2 * y, height - 1)) * width * 4;
    const std::uint8_t* bottom =
        rgba.data() + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * width * 4;
    std::uint8_t* out = level.rgba.data() + static_cast<std::size_t>(y) * level.width * 4;
    for (int x = 0; x < level.width; ++x) {
      const std::size_t left = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
      const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
      for (std::size_t channel = 0; channel < 4; ++channel) {
        // Four bytes add up to at most 1020, so the sum needs more than eight bits; adding 2
        // before dividing rounds to nearest, so 7 gives 2, not 1.
        const unsigned sum = top[left + channel] + top[right + channel] + bottom[left + channel] +
                             bottom[right + channel];
        *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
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
    // Taken afresh after every push_back, which may move the levels; Halve has finished reading
    // the old pointer before the vector grows.
    above = &texture.mipLevels.back().rgba;
  }
}

}  // namespace rollway
