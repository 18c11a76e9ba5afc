#pragma once

#include <optional>

#include "platform/Vector2.h"

namespace rollway {

class Engine;
class ScriptedTouchInput;
class UiInput;

// A bot for the headless runner: looks ahead at the course and plays with the touch screen
// only, a finger's move or lift a frame, as a person would. It starts a fresh run from the
// menu and, if asked, continues ("Save Me") a second after each game over; a pause it leaves
// to the script. Not part of the game.
class Autoplay {
 public:
  static constexpr int kFramesBeforeContinue = 60;

  Autoplay(Engine& engine, ScriptedTouchInput& touch, bool continueAfterGameOver)
      : engine_(engine), touch_(touch), continueAfterGameOver_(continueAfterGameOver) {}

  // Before each frame: queues at most one touch phase, and presses Play on a fresh menu.
  void BeforeFrame();

 private:
  struct Plan {
    float targetX;
    bool jump;
  };
  std::optional<Plan> Look() const;
  void Steer(const Plan& plan);

  Engine& engine_;
  ScriptedTouchInput& touch_;
  bool continueAfterGameOver_;
  int framesOver_ = 0;
  bool fingerDown_ = false;
  int framesSinceJump_ = 1000;
};

}  // namespace rollway
