/*
 * Works out a collider's world rotation and enclosing box from its object's current transform on
 * each call, caching neither. WorldBounds takes its rotation from WorldRotation, so a collider
 * that keeps the world's axes is boxed unturned, with its centre offset unturned too.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace rollway {

Quaternion Collider::WorldRotation() const {
  return keepsWorldAxes_ ? Quaternion::Identity() : Object().Rotation();
}

Bounds Collider::WorldBounds() const {
  const GameObject& object = Object();
  const Vector3 scale = object.LossyScale();
  const Quaternion rotation = WorldRotation();
  const Vector3 worldCenter =
      object.Position() +
      rotation.Rotate({center_.x * scale.x, center_.y * scale.y, center_.z * scale.z});
  if (shape_ == ColliderShape::Sphere) {
    // A mirrored axis counts by its size: scale (1, -3, 2) with radius 0.5 gives 1.5.
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const float r = radius_ * largest;
    return {worldCenter, {r, r, r}};
  }
  // The rotated box's extents along each world axis.
  const Vector3 half{std::abs(size_.x * scale.x) * 0.5f, std::abs(size_.y * scale.y) * 0.5f,
                     std::abs(size_.z * scale.z) * 0.5f};
  // Half sizes (2, 1, 1) turned 90 degrees about z give extents (1, 2, 1).
  const Vector3 ax = rotation.Rotate({half.x, 0.0f, 0.0f});
  const Vector3 ay = rotation.Rotate({0.0f, half.y, 0.0f});
  const Vector3 az = rotation.Rotate({0.0f, 0.0f, half.z});
  return {worldCenter,
          {std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x),
           std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
           std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)}};
}

}  // namespace rollway
