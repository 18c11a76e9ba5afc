#include "gameplay/Rotation.h"

#include <bit>

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace rollway {

void Rotation::OnCreate() {
  if (randomSide && Rng().Value() <= 0.5f) speed = -speed;
}

void Rotation::OnFrame() {
  if (std::bit_cast<std::uint32_t>(speed) != turnSpeedBits_) {
    turnSpeedBits_ = std::bit_cast<std::uint32_t>(speed);
    turn_ = Quaternion::AngleAxis(speed, Vector3::Up());
  }
  Object().RotateLocal(turn_);
}

}  // namespace rollway
