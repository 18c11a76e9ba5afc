#pragma once

#include <vector>

#include "platform/Sprite.h"

namespace rollway {

// A picture for every store item, in the store's order within each category, made from the
// very skins the items give: a stretch of track, a ball, an obstacle, a music badge, a wall.
struct StorePreviews {
  std::vector<SpritePtr> tracks;
  std::vector<SpritePtr> balls;
  std::vector<SpritePtr> obstacles;
  std::vector<SpritePtr> ambient;
  std::vector<SpritePtr> walls;
};

// Made on first use and shared.
const StorePreviews& GetStorePreviews();
// Draws them anew (what the first use costs).
StorePreviews MakeStorePreviews();

}  // namespace rollway
