#include "gameplay/Rotation.h"

#include <cstdint>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace rollway {

void Rotation::OnCreate() {
  if (randomSide && Rng().Value() <= 0.5f) speed = -speed;
}

void Rotation::OnFrame() {
  // Bit for bit, so that -0 gets a turn of its own (the browser's libc++ has no std::bit_cast).
  std::uint32_t bits = 0;
  std::memcpy(&bits, &speed, sizeof bits);
  if (bits != turnSpeedBits_) {
    turnSpeedBits_ = bits;
    turn_ = Quaternion::AngleAxis(speed, Vector3::Up());
  }
  Object().RotateLocal(turn_);
}

}  // namespace rollway
