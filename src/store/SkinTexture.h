#pragma once

#include <cstdint>
#include <vector>

#include "platform/Texture.h"

namespace rollway {

// The skin at `index`, or none when the index is outside the list (a stored index from disk
// may be anything).
TexturePtr SkinAt(const std::vector<TexturePtr>& skins, std::int32_t index);

}  // namespace rollway
