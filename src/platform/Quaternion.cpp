/*
 * Builds a rotation from an angle and an axis of any length.
 */
#include "platform/Quaternion.h"

#include <cmath>
#include <numbers>

namespace rollway {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float length = std::sqrt(axis.SquaredLength());
  if (length == 0.0f) return Identity();
  const float half = degrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
  // Dividing by the length normalises the axis: (0, 2, 0) turns as (0, 1, 0) does.
  const float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace rollway
