/*
 * A bounds-checked lookup for textures: negative or too large indexes give a null pointer.
 */
#include "store/SkinTexture.h"

namespace rollway {

TexturePtr SkinAt(const std::vector<TexturePtr>& skins, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= skins.size()) return nullptr;
  return skins[static_cast<std::size_t>(index)];
}

}  // namespace rollway
