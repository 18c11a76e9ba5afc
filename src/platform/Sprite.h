#pragma once

#include <memory>
#include <string>

#include "platform/Texture.h"
#include "platform/Vector2.h"

namespace rollway {

// An image for the UI. Compared by identity: two sprites are the same when they are the same
// object.
struct Sprite {
  std::string name;
  TexturePtr texture;
  // The same picture without its shadow: drawn, dimmed, on a button that cannot be pressed.
  std::shared_ptr<const Sprite> flat;
  // How far in from each edge, as a share of the width and the height, every texel is opaque:
  // what the sprite hides there need not be drawn. Negative when nothing is known to be.
  Vector2 opaqueInset{-1.0f, -1.0f};
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace rollway
