#pragma once

#include "platform/Vector2.h"

namespace rollway {

// The drawable screen in pixels. UI layout is in units of a 720x1280 portrait reference screen,
// scaled to fit, so any phone or window size works. Touch positions are in touch units:
// kTouchUnitsAcross across the width whatever the size; pixels and touch units both have y
// growing upwards from the bottom-left corner.
struct Screen {
  static constexpr Vector2 kReference{720.0f, 1280.0f};

  float width = kReference.x;
  float height = kReference.y;

  // Reference units to pixels: the scale that fits the reference screen's shorter fit.
  float UiScale() const;

  Vector2 ToTouchUnits(Vector2 pixel) const;
  Vector2 ToPixels(Vector2 touch) const;
  Vector2 TouchCentre() const { return ToTouchUnits({width * 0.5f, height * 0.5f}); }
};

}  // namespace rollway
