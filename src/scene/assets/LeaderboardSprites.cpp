#include "scene/assets/LeaderboardSprites.h"

#include "scene/assets/RoundedSprite.h"

namespace rollway {

const LeaderboardSprites& GetLeaderboardSprites() {
  static const LeaderboardSprites sprites = [] {
    LeaderboardSprites made;
    // One plain colour: fewer texels than units still give it a clean edge, and a short drawing.
    made.panel = RoundedSprite("leaderboard panel", {640.0f, 1200.0f}, 48.0f, 0.0f, 0.75f);
    made.button = RoundedSprite("leaderboard button", {300.0f, 100.0f}, 50.0f);
    made.tab = RoundedSprite("leaderboard tab", {196.0f, 64.0f}, 32.0f);
    made.nameButton = RoundedSprite("leaderboard name button", {210.0f, 70.0f}, 35.0f);
    made.deleteButton = RoundedSprite("leaderboard delete button", {370.0f, 70.0f}, 35.0f);
    made.dialogButton = RoundedSprite("leaderboard dialog button", {220.0f, 70.0f}, 35.0f);
    made.dialog = RoundedSprite("leaderboard dialog", {560.0f, 400.0f}, 36.0f, 0.0f, 0.75f);
    return made;
  }();
  return sprites;
}

}  // namespace rollway
