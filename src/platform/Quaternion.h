#pragma once

#include "platform/Vector3.h"

namespace rollway {

// A unit rotation; composes left to right as a * b = "b, then a".
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  static constexpr Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, Vector3 axis);

  Quaternion operator*(const Quaternion& o) const;
  Vector3 Rotate(Vector3 v) const;
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace rollway
