#pragma once

#include <functional>

#include "platform/Component.h"

namespace rollway {

class ToggleGroup;

// An on/off widget. Turning it on within a group turns the group's other toggles off. The scene
// binds `onValueChanged` (called with the new state on every change) to an operation.
class Toggle final : public Component {
 public:
  bool interactable = true;
  ToggleGroup* group = nullptr;
  std::function<void(bool)> onValueChanged;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  // A person's click: turns it on, or off when it is on and not held on by its group.
  void Click();

 private:
  bool isOn_ = false;
};

}  // namespace rollway
