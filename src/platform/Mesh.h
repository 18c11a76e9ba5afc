#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace rollway {

// A shared triangle mesh asset.
struct Mesh {
  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;
  // The same shape, size, colour and texture coordinates in fewer triangles, drawn instead where
  // `lighterDetail`, the size of what it leaves out, covers less than a pixel.
  std::shared_ptr<const Mesh> lighter;
  float lighterDetail = 0.0f;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace rollway
