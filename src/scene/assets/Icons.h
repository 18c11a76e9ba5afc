#pragma once

#include "platform/Sprite.h"

namespace rollway {

// The UI's icons in one visual language: a white disc with a soft shadow carrying a glyph in
// a palette colour; the small HUD symbols (life, star) stand alone with a white rim.
struct Icons {
  SpritePtr play;
  SpritePtr life;
  SpritePtr soundOn;
  SpritePtr soundOff;
  SpritePtr pause;
  SpritePtr restart;
  SpritePtr share;
  SpritePtr leaderboard;
  SpritePtr store;
  SpritePtr star;
  SpritePtr close;
  SpritePtr lock;   // a padlock badge for what cannot be had yet
  SpritePtr check;  // a badge on the chosen item
};

// Made on first use and shared.
const Icons& GameIcons();

}  // namespace rollway
