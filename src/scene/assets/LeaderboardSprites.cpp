#include "scene/assets/LeaderboardSprites.h"

#include "scene/assets/RoundedSprite.h"

namespace rollway {

const LeaderboardSprites& GetLeaderboardSprites() {
  static const LeaderboardSprites sprites = [] {
    LeaderboardSprites made;
    // One plain colour: fewer texels than units still give it a clean edge, and a short drawing.
    made.panel = RoundedSprite("leaderboard panel", {640.0f, 1060.0f}, 48.0f, 0.0f, 0.75f);
    made.button = RoundedSprite("leaderboard button", {300.0f, 100.0f}, 50.0f);
    return made;
  }();
  return sprites;
}

}  // namespace rollway
