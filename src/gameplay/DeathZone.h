#pragma once

#include "platform/Component.h"

namespace rollway {

// Below the track: catches a fallen ball, spends an attempt and puts it back, or ends the run.
class DeathZone : public Component {
 public:
  // Component
  void OnTriggerEnter(const Contact& other) override;
};

}  // namespace rollway
