#pragma once

#include "platform/Component.h"
#include "platform/Screen.h"
#include "platform/Vector2.h"

namespace rollway {

// A rectangle in screen pixels, y growing upwards from the bottom-left corner.
struct ScreenRect {
  Vector2 min;
  Vector2 max;
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  Vector2 Center() const { return (min + max) * 0.5f; }
  Vector2 Size() const { return max - min; }
};

// A rectangle as a captured image names it: its top-left corner and its size, in pixels, y
// growing downwards from the top.
struct ImageRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};
ImageRect ToImageRect(const ScreenRect& rect, const Screen& screen);

// Where a UI object sits. `anchor` is a point of the parent's rectangle (the screen's safe area
// for a root), from (0, 0) bottom-left to (1, 1) top-right; `offset` and `size` are in reference
// units. `stretch` makes it cover the parent instead of having a size: a stretched root covers
// the whole screen, notch included, while what is anchored in it keeps to the safe area. `scale`
// enlarges the element and everything in it, texts included: a panel can grow to fill a wide
// screen.
class RectTransform final : public Component {
 public:
  Vector2 anchor{0.5f, 0.5f};
  Vector2 offset;
  Vector2 size{100.0f, 100.0f};
  bool stretch = false;
  float scale = 1.0f;

  ScreenRect Rect(const Screen& screen) const { return Layout(screen).rect; }
  // Screen pixels per reference unit for this element: the screen's UI scale times the
  // scales of the element and of the UI objects it sits in.
  float PixelsPerUnit(const Screen& screen) const;

 private:
  struct Area {
    ScreenRect rect;   // where the element is drawn
    ScreenRect inner;  // where its children are anchored
  };
  Area Layout(const Screen& screen) const;
  bool IsTapTarget() const;
};

}  // namespace rollway
