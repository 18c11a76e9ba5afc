#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rollway {

struct TextureLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// RGBA8 pixels, row by row from the top; a shared asset made in code.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool repeat = true;  // wrap when sampled outside 0..1
  // Ever smaller copies for sampling from afar, down to 1x1, made with the texture so that the
  // renderer need not make them while the game waits. None: sampled as it is, as UI sprites and
  // text are, which are drawn about their own size.
  std::vector<TextureLevel> mipLevels;
};

// Fills mipLevels: each level halves the one above, every pixel the mean of up to four.
void MakeMipLevels(Texture& texture);

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace rollway
