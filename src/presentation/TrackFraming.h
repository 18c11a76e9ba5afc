#pragma once

#include "platform/Component.h"

namespace rollway {

class GameObject;

// Widens its camera's field of view, every frame and after the camera has moved, until a box
// around the target spans no more than the screen: the whole width of the track at the ball's
// depth, at any window shape. Never narrower than `minFieldOfView`.
class TrackFraming : public Component {
 public:
  GameObject* target = nullptr;
  float halfWidth = 4.0f;  // sideways, from x 0
  float lowest = 0.0f;     // heights, world y
  float highest = 2.5f;
  float reach = 0.5f;            // along z, either side of the target
  float minFieldOfView = 60.0f;  // vertical, in degrees
  float maxFieldOfView = 150.0f;

  // Component
  void OnAfterFrame() override;
};

}  // namespace rollway
