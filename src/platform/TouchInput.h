#pragma once

#include "platform/Vector2.h"

namespace rollway {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Touch units: the screen's pixels scaled so that the screen is 720 units wide, from the
// bottom-left corner with y growing upwards, so an upward swipe has a positive delta.y and a
// swipe means the same on any screen.
inline constexpr float kTouchUnitsAcross = 720.0f;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
};

// The touches of the current frame, first finger first.
class TouchInput {
 public:
  virtual ~TouchInput() = default;
  virtual int TouchCount() const = 0;
  virtual Touch GetTouch(int index) const = 0;
};

}  // namespace rollway
