#pragma once

namespace rollway {

class GameObject;
class Scene;

// The game's own drawing of the leaderboard screen, under `canvas`: build it after the other
// screens, so that it is drawn over them while it is open.
void BuildLeaderboardScreen(Scene& scene, GameObject& canvas);

}  // namespace rollway
