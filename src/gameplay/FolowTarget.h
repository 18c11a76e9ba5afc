#pragma once

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace rollway {

// Keeps its object at the offset it had from the target on creation, on every axis that is not
// locked, at once or with critically damped smoothing.
class FolowTarget : public Component {
 public:
  GameObject* target = nullptr;
  bool lockX = false;
  bool lockY = false;
  bool lockZ = false;
  float damping = 0.0f;

  Vector3 Offset() const { return offset_; }
  Vector3 Velocity() const { return velocity_; }

  // Component
  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  Vector3 offset_;
  Vector3 velocity_;
};

// The critically damped step from `current` towards `goal`, with no speed limit; `velocity` is
// carried from call to call.
Vector3 SmoothDamp(Vector3 current, Vector3 goal, Vector3& velocity, float smoothTime, float dt);

}  // namespace rollway
