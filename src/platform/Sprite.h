#pragma once

#include <memory>
#include <string>

#include "platform/Texture.h"

namespace rollway {

// An image for the UI. Compared by identity: two sprites are the same when they are the same
// object.
struct Sprite {
  std::string name;
  TexturePtr texture;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rollway
