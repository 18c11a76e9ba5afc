#pragma once

namespace rollway {

class Scene;
class ScoreManager;
class ShareManager;
class SocialManager;

struct SceneServiceParts {
  SocialManager& social;
  ShareManager& share;
};

// The leaderboard, sharing and advertising components of the game scene.
SceneServiceParts BuildSceneServices(Scene& scene, ScoreManager& score);

}  // namespace rollway
