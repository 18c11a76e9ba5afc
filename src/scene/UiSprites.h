#pragma once

#include "platform/Sprite.h"

namespace rollway {

// The game screen's icons, made once and shared.
struct UiSprites {
  SpritePtr play;
  SpritePtr life;
  SpritePtr soundOn;
  SpritePtr soundOff;
  SpritePtr pause;
  SpritePtr restart;
  SpritePtr share;
  SpritePtr star;
};

const UiSprites& GetUiSprites();

}  // namespace rollway
