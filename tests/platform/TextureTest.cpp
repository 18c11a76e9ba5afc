#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Texture.h"

namespace rollway {
namespace {

// A texture whose red channel counts up pixel by pixel; the other channels stay constant.
Texture Counting(int width, int height) {
  Texture texture;
  texture.width = width;
  texture.height = height;
  for (int i = 0; i < width * height; ++i) {
    texture.rgba.insert(texture.rgba.end(), {static_cast<std::uint8_t>(i * 10), 7, 0, 255});
  }
  return texture;
}

std::vector<std::uint8_t> Reds(const TextureLevel& level) {
  std::vector<std::uint8_t> reds;
  for (std::size_t i = 0; i < level.rgba.size(); i += 4) reds.push_back(level.rgba[i]);
  return reds;
}

TEST(TextureTest, MipLevelsHalveDownToOnePixelAveragingEachBlock) {
  struct Case {
    int width, height;
    std::vector<std::vector<std::uint8_t>> reds;  // of each level
  };
  const Case cases[] = {
      // 0 10 20 30 / 40 50 60 70: blocks of four, then their mean (rounded)
      {4, 2, {{25, 45}, {35}}},
      // an odd edge repeats its last pixel: (0 + 10 + 0 + 10) / 4, then 20 alone
      {3, 1, {{5}}},
      {1, 4, {{5, 25}, {15}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Texture texture = Counting(c.width, c.height);
    MakeMipLevels(texture);
    ASSERT_EQ(texture.mipLevels.size(), c.reds.size());
    int width = c.width, height = c.height;
    for (std::size_t i = 0; i < c.reds.size(); ++i) {
      const TextureLevel& level = texture.mipLevels[i];
      width = std::max(width / 2, 1);
      height = std::max(height / 2, 1);
      EXPECT_EQ(level.width, width);
      EXPECT_EQ(level.height, height);
      EXPECT_EQ(Reds(level), c.reds[i]) << "level " << i + 1;
      EXPECT_EQ(level.rgba[1], 7) << "a constant channel stays";
    }
  }
}

}  // namespace
}  // namespace rollway
