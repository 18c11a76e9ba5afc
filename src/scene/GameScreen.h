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
class UIManager;

// The game screen and its menu, with the UIManager that drives them; the store screen in it
// is left empty and inactive.
UIManager& BuildGameScreen(Scene& scene, ScoreManager& score, StarManager& stars,
                           PlayerManager& ball, LevelManager& level, SocialManager& social,
                           ShareManager& share);

}  // namespace rollway
