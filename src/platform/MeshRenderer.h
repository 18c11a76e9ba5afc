#pragma once

#include "platform/Component.h"
#include "platform/Material.h"

namespace rollway {

// Draws its object's mesh with a material.
class MeshRenderer : public Component {
 public:
  MaterialPtr material;
};

}  // namespace rollway
