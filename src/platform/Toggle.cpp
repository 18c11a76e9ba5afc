/*
 * Stores a new on state before telling the group and then the listener, so setting the same state
 * again does nothing.
 */
#include "platform/Toggle.h"

#include "platform/ToggleGroup.h"

namespace rollway {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  isOn_ = on;
  if (on && group != nullptr) group->NotifyOn(*this);
  if (onValueChanged) onValueChanged(on);
}

void Toggle::Click() {
  if (!interactable) return;
  if (isOn_ && group != nullptr && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

}  // namespace rollway
