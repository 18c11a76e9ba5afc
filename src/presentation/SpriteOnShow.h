#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace rollway {

// Gives the Image on its object a sprite made only when the object is first shown: for
// pictures that take time to draw and sit on a screen that the player may never open.
class SpriteOnShow : public Component {
 public:
  std::function<SpritePtr()> make;

  // Component: the first frame comes when the object is first active, before it is drawn.
  void OnFirstFrame() override;
};

}  // namespace rollway
