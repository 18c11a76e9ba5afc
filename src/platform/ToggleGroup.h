#pragma once

#include <vector>

#include "platform/Component.h"

namespace rollway {

class Toggle;

// Keeps at most one of its toggles on; with `allowSwitchOff` false a click cannot turn the
// one that is on off.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // Turns every other live toggle of the group off.
  void NotifyOn(Toggle& toggle);
};

}  // namespace rollway
