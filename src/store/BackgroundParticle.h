#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"

namespace rollway {

// Draws the background particles with the mesh of the chosen obstacle skin.
class BackgroundParticle : public Component {
 public:
  std::vector<MeshPtr> meshes;  // one per obstacle item of the store, in its order

  // Reads the stored obstacle skin; one outside `meshes` leaves the particle mesh as it is.
  void ChangeSkin();

  // Component
  void OnFirstFrame() override;
  void OnDestroy() override;
};

}  // namespace rollway
