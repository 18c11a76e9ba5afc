#pragma once

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Mesh.h"

namespace rollway {

// Draws each particle of the ParticleSystem on its object as a copy of `mesh`.
class ParticleRenderer final : public Component {
 public:
  MeshPtr mesh;
  MaterialPtr material;
};

}  // namespace rollway
