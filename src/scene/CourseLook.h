#pragma once

#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace rollway {

// The meshes and materials the course templates are drawn with.
struct CourseLook {
  std::vector<MeshPtr> obstacleSkins;  // one mesh per obstacle skin of the store
  MeshPtr bar;
  MeshPtr star;
  MaterialPtr obstacleMaterial;
  MaterialPtr starMaterial;
};

}  // namespace rollway
