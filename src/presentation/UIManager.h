/*
 * Declares the component that joins the game screen's widgets to the score, star and player
 * managers. The label, button and manager pointers are used without null checks, so they must be
 * set before the first frame or event that reaches them.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Sprite.h"
#include "platform/TextCache.h"

namespace rollway {

class Button;
class PlayerManager;
class ScoreManager;
class StarManager;
class Text;

// Drives the game screen: the labels, the menu on pause and game over, and the actions of the
// play, pause and sound buttons.
class UIManager final : public Component {
 public:
  Text* scoreGameplay = nullptr;
  Text* scoreGameOver = nullptr;
  Text* scoreMaxGameOver = nullptr;
  Text* attempts = nullptr;
  // Every label listed here receives the same shortened balance.
  std::vector<Text*> stars;
  ScoreManager* scoreManager = nullptr;
  StarManager* starManager = nullptr;
  PlayerManager* playerManager = nullptr;
  GameObject* mainMenu = nullptr;
  GameObject* storeScreen = nullptr;
  Button* pause = nullptr;
  Button* sound = nullptr;
  Button* restart = nullptr;
  Button* share = nullptr;
  Button* playBtn = nullptr;
  SpritePtr soundOn;
  SpritePtr soundOff;
  SpritePtr play;
  SpritePtr life;
  // Chooses the play button's icon and text, and whether Continue also adds attempts.
  bool isGameOver = false;

  // Button actions
  void Pause();
  void Resume();
  void Sound();
  void Continue();

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void ShowMainMenu();
  void HideMainMenu();
  void SetGameOverTrue();
  void SetGameOverFalse();
  void SoundOn();
  void SoundOff();
  void RefreshPlayButton();
  void StartAnalytics();

  TextCache<std::int32_t> scoreText_;
  TextCache<std::int32_t> bestText_;
  // Kept apart from `bestText_` because the same best score is formatted here with a "High" line
  // above it.
  TextCache<std::int32_t> bestLine_;
  TextCache<std::int32_t> starsText_;
  TextCache<float> attemptsText_;
};

}  // namespace rollway
