#pragma once

#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"

namespace rollway {

// The meshes and materials the course templates are drawn with.
struct CourseLook {
  std::vector<MeshPtr> obstacleSkins;  // one mesh per obstacle skin of the store
  std::vector<MeshPtr> barSkins;       // the spinning bar, one per obstacle skin
  MeshPtr star;
  MaterialPtr obstacleMaterial;
  MaterialPtr starMaterial;
};

}  // namespace rollway
