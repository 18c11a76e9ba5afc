#pragma once

#include <functional>

#include "platform/Component.h"

namespace rollway {

class Image;

// A pressable widget: its image is the Image on its own object, its label a child Text. The
// scene binds `onClick` to an action.
class Button final : public Component {
 public:
  bool interactable = true;
  std::function<void()> onClick;

  Image* TargetImage() const;
  void Click();
};

}  // namespace rollway
