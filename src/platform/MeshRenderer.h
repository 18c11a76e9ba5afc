#pragma once

#include "platform/Component.h"
#include "platform/Material.h"

namespace rollway {

// Draws its object's mesh with a material.
class MeshRenderer final : public Component {
 public:
  MaterialPtr material;

  // This renderer's own copy of its material, made on the first call, so that changing it
  // changes no other renderer. A copied renderer makes its own copy again.
  MaterialPtr OwnMaterial();

 private:
  const MeshRenderer* instanceOwner_ = nullptr;
  const Material* instance_ = nullptr;
};

}  // namespace rollway
