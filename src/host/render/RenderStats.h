#pragma once

#include <cstdint>

namespace rollway {

// What one frame cost to draw: draw calls, triangles sent and textures bound.
struct RenderStats {
  int draws = 0;
  std::int64_t triangles = 0;
  int textureBinds = 0;
};

}  // namespace rollway
