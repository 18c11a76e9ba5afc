#pragma once

#include "platform/Component.h"

namespace rollway {

class PlayerManager;

// Turns the first finger's swipes and taps into the ball's pushes and jumps.
class InputManager final : public Component {
 public:
  PlayerManager* player = nullptr;
  float force = 0.0f;
  float jumpSwipeSensitivity = 0.0f;

  // Component
  void OnFrame() override;

 private:
  bool moved_ = false;
  bool stationary_ = false;
};

}  // namespace rollway
