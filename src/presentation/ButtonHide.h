#pragma once

#include "platform/Component.h"

namespace rollway {

class Image;

// Fades its element's image out over `duration` seconds of game time; a touch brings it back.
class ButtonHide : public Component {
 public:
  float duration = 0.0f;

  // Component
  void OnCreate() override;
  void OnFrame() override;
  void OnPointerDown() override;

 private:
  float originAlpha_ = 1.0f;
  Image* image_ = nullptr;
  float timePassed_ = 0.0f;
};

}  // namespace rollway
