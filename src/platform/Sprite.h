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
  // The same picture without its shadow: drawn, dimmed, on a button that cannot be pressed.
  std::shared_ptr<const Sprite> flat;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rollway
