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

  // Inline: objects' poses compose them many times a frame, and a call costs as much as the sum.
  constexpr Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  constexpr Vector3 Rotate(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    const Vector3 t{2.0f * (q.y * v.z - q.z * v.y), 2.0f * (q.z * v.x - q.x * v.z),
                    2.0f * (q.x * v.y - q.y * v.x)};
    const Vector3 qt{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
    return v + t * w + qt;
  }
  Quaternion Inverse() const { return {-x, -y, -z, w}; }

  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace rollway
