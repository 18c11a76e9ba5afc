#pragma once

namespace rollway {

class GameObject;
class PlayerManager;
class Scene;
class ScoreManager;
class StarManager;
class LevelManager;
class ShareManager;
class SocialManager;

// The game screen and its menu, with the UIManager that drives them.
void BuildGameScreen(Scene& scene, ScoreManager& score, StarManager& stars, PlayerManager& ball,
                     LevelManager& level, SocialManager& social, ShareManager& share);

}  // namespace rollway
