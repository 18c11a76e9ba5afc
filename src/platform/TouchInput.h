#pragma once

#include "platform/Vector2.h"

namespace rollway {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Screen units are pixels with y growing upwards, so an upward swipe has a positive delta.y.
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
