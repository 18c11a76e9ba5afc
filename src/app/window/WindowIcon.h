#pragma once

#include <cstdint>
#include <vector>

namespace rollway {

// The game's icon, a pearl ball on a blue track over an indigo tile, as RGBA bytes of a square
// `size` pixels across. The installed SVG icon is the same picture.
std::vector<std::uint8_t> DrawWindowIcon(int size);

}  // namespace rollway
