#include "platform/Quaternion.h"

#include <cmath>
#include <numbers>

namespace rollway {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const float length = std::sqrt(axis.SquaredLength());
  if (length == 0.0f) return Identity();
  const float half = degrees * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
  const float s = std::sin(half) / length;
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
  const Vector3 q{x, y, z};
  const Vector3 t{2.0f * (q.y * v.z - q.z * v.y), 2.0f * (q.z * v.x - q.x * v.z),
                  2.0f * (q.x * v.y - q.y * v.x)};
  const Vector3 qt{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
  return v + t * w + qt;
}

}  // namespace rollway
