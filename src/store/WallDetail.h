#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Texture.h"

namespace rollway {

// Shows the chosen wall look by putting the stored wall skin's texture on the material its
// wall is drawn with. The scene gives the walls one material instance of their own, the one
// their colour cycling and scrolling animate: only its texture changes here, so the walls keep
// cycling and scrolling, and no shared asset is touched.
class WallDetail : public Component {
 public:
  std::vector<TexturePtr> skins;  // one per wall item of the store, in its order

  // Reads the stored wall choice; bound by the scene after the store's wall choice, so that
  // it reads the new one. A stored value outside `skins` changes nothing.
  void ChangeSkin();

  // Component
  void OnFirstFrame() override;
};

}  // namespace rollway
