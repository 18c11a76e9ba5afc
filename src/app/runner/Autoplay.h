#pragma once

#include <optional>

#include "app/runner/ComponentRoster.h"
#include "gameplay/InputManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/Star.h"
#include "platform/SceneWatcher.h"
#include "platform/Vector2.h"
#include "presentation/UIManager.h"

namespace rollway {

class Engine;
class ScriptedTouchInput;
class UiInput;

// A bot for the headless runner: looks ahead at the course and plays with the touch screen
// only, a finger's move or lift a frame, as a person would. It starts a fresh run from the
// menu and, if asked, continues ("Save Me") a second after each game over; a pause it leaves
// to the script. Not part of the game. It follows the scene's pieces as they come and go
// rather than searching the scene every frame.
class Autoplay : private SceneWatcher {
 public:
  static constexpr int kFramesBeforeContinue = 60;

  Autoplay(Engine& engine, ScriptedTouchInput& touch, bool continueAfterGameOver);
  ~Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Before each frame: queues at most one touch phase, and presses Play on a fresh menu.
  void BeforeFrame();

 private:
  struct Plan {
    float targetX;
    bool jump;
  };
  std::optional<Plan> Look() const;
  void Steer(const Plan& plan);
  void Joined(Component& component) override;
  void Leaving(Component& component) override;

  Engine& engine_;
  ScriptedTouchInput& touch_;
  bool continueAfterGameOver_;
  int framesOver_ = 0;
  bool fingerDown_ = false;
  int framesSinceJump_ = 1000;
  ComponentRoster<PlayerManager> players_;
  ComponentRoster<InputManager> inputs_;
  ComponentRoster<UIManager> menus_;
  ComponentRoster<Obstacle> obstacles_;
  ComponentRoster<Star> stars_;
};

}  // namespace rollway
