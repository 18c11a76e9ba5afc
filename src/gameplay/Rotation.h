#pragma once

#include "platform/Component.h"

namespace rollway {

// Spins its object about its own up axis by `speed` degrees every frame, paused or not.
class Rotation : public Component {
 public:
  float speed = 0.0f;
  bool randomSide = false;

  // Component
  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace rollway
