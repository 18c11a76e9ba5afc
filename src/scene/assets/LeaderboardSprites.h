#pragma once

#include "platform/Sprite.h"

namespace rollway {

// The leaderboard screen's surfaces, white for their images to tint, each drawn at the shape it
// is shown in.
struct LeaderboardSprites {
  SpritePtr panel;         // 640 x 1200
  SpritePtr button;        // a pill, 300 x 100
  SpritePtr tab;           // a pill, 196 x 64
  SpritePtr nameButton;    // a pill, 210 x 70
  SpritePtr deleteButton;  // a pill, 370 x 70
  SpritePtr dialogButton;  // a pill, 220 x 70
  SpritePtr dialog;        // 560 x 400
};

// Made on first use and shared.
const LeaderboardSprites& GetLeaderboardSprites();

}  // namespace rollway
