#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rollway {

// RGBA8 pixels, row by row from the top; a shared asset made in code.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool repeat = true;  // wrap when sampled outside 0..1
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace rollway
