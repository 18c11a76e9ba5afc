#pragma once

#include "platform/Component.h"
#include "platform/Mesh.h"

namespace rollway {

// Holds the mesh that its object's MeshRenderer draws.
class MeshFilter final : public Component {
 public:
  MeshPtr mesh;
};

}  // namespace rollway
