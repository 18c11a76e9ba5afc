#pragma once

#include "platform/Vector2.h"

namespace rollway {

// The drawable screen in pixels. UI layout is in units of a 720x1280 portrait reference screen,
// scaled to fit, so any phone or window size works. Touch positions are in touch units:
// kTouchUnitsAcross across the width whatever the size; pixels and touch units both have y
// growing upwards from the bottom-left corner.
struct Screen {
  static constexpr Vector2 kReference{720.0f, 1280.0f};

  // What the screen's edges hide (a notch, rounded corners, a home bar), in pixels.
  struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  Screen() = default;
  Screen(float w, float h) : width(w), height(h) {}

  float width = kReference.x;
  float height = kReference.y;
  // The UI keeps inside it; the 3D view fills the whole screen.
  Insets safeArea;
  // The least a button or toggle measures across and up, in pixels, so that a thumb can hit it
  // on a small or sideways phone; 0 where the layout alone decides.
  float minTapPixels = 0.0f;

  float SafeWidth() const { return width - safeArea.left - safeArea.right; }
  float SafeHeight() const { return height - safeArea.top - safeArea.bottom; }
  // Reference units to pixels: the scale that fits the reference screen into the safe area.
  float UiScale() const;

  Vector2 ToTouchUnits(Vector2 pixel) const;
  Vector2 ToPixels(Vector2 touch) const;
  Vector2 TouchCentre() const { return ToTouchUnits({width * 0.5f, height * 0.5f}); }
};

}  // namespace rollway
