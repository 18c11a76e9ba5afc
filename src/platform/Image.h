#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace rollway {

// Draws a sprite (or a plain rectangle without one) tinted by `color` over its RectTransform.
class Image final : public Component {
 public:
  SpritePtr sprite;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Takes touches: a touch on it goes to the widget it belongs to, not to the game behind.
  bool raycastTarget = true;
};

}  // namespace rollway
