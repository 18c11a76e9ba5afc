#pragma once

namespace rollway {

class GameObject;

// The UI toolkit's currently selected element: the last element a touch pressed.
class UiSelection {
 public:
  virtual ~UiSelection() = default;
  virtual GameObject* SelectedElement() const = 0;
};

}  // namespace rollway
