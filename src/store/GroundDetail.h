#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Texture.h"

namespace rollway {

// Puts a track skin's texture on its track piece, on the piece's own material instance so that
// other pieces drawn with the same material keep theirs.
class GroundDetail : public Component {
 public:
  std::vector<TexturePtr> skins;  // one per track item of the store, in its order

  // Bound by the scene to the track toggles; an id outside `skins` changes nothing.
  void ChangeSkin(std::int32_t id);
};

}  // namespace rollway
