/*
 * Converts touch units by width alone, and fits UI layout.
 */
#include "platform/Screen.h"

#include <algorithm>

#include "platform/TouchInput.h"

namespace rollway {

// The smaller ratio wins: 1440x1920 without insets gives min(2, 1.5) = 1.5.
float Screen::UiScale() const {
  return std::min(SafeWidth() / kReference.x, SafeHeight() / kReference.y);
}

Vector2 Screen::ToTouchUnits(Vector2 pixel) const { return pixel * (kTouchUnitsAcross / width); }

Vector2 Screen::ToPixels(Vector2 touch) const { return touch * (width / kTouchUnitsAcross); }

}  // namespace rollway
