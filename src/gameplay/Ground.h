#pragma once

#include "platform/Component.h"

namespace rollway {

// A track piece that leapfrogs ahead of the ball, so the track never ends.
class Ground : public Component {
 public:
  GameObject* player = nullptr;

  float Lenght() const { return lenght_; }

  // Component
  void OnCreate() override;
  void OnFrame() override;

 private:
  float lenght_ = 0.0f;
};

}  // namespace rollway
