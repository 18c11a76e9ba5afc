#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Quaternion.h"

namespace rollway {

// Spins its object about its own up axis by `speed` degrees every frame, paused or not.
class Rotation : public Component {
 public:
  float speed = 0.0f;
  bool randomSide = false;

  // Component
  void OnCreate() override;
  void OnFrame() override;

 private:
  // The turn of one frame, worked out again only when the speed changes, bit for bit: -0
  // turns with zeros of its own sign.
  std::uint32_t turnSpeedBits_ = ~std::uint32_t{0};  // a NaN: no speed yet
  Quaternion turn_ = Quaternion::Identity();
};

}  // namespace rollway
