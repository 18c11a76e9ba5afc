#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Vector2.h"

namespace rollway {

class RectTransform;

// Lays the store's rows out for the screen's shape, every frame while the store is shown: one
// column, or two side by side with a last odd row centred below, whichever lets the panel grow
// most; the panel is then scaled to fill the screen above its footer. So a landscape window gets
// large cards instead of a narrow strip, no shape clips a row, and a notice at the foot of the
// screen covers none.
class StoreLayout : public Component {
 public:
  RectTransform* panel = nullptr;    // anchored at the screen's centre
  std::vector<RectTransform*> rows;  // anchored at the panel's top centre, in the store's order
  float header = 160.0f;             // reference units above the rows, for the title bar
  Vector2 rowSize{690.0f, 206.0f};
  float gap = 10.0f;     // between rows
  float margin = 15.0f;  // around them
  float footer = 0.0f;   // reference units kept clear at the foot of the screen

  // Component
  void OnFrame() override;

 private:
  Vector2 PanelSize(int columns) const;
};

}  // namespace rollway
