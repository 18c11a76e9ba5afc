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
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace rollway
