#pragma once

#include "platform/Bounds.h"
#include "platform/Component.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace rollway {

enum class ColliderShape { Box, Sphere };

// A collision volume on its object. Without a RigidBody on the same object it is static: it
// follows its object's transform every physics step, so code may move it. A trigger reports
// overlaps and never pushes.
class Collider final : public Component {
 public:
  ColliderShape shape = ColliderShape::Box;
  Vector3 center;                  // local offset
  Vector3 size{1.0f, 1.0f, 1.0f};  // box, local size before the object's scale
  float radius = 0.5f;             // sphere, before the object's largest scale
  bool isTrigger = false;
  // The box keeps the world's axes whatever its object's rotation: a gate that a spinning
  // object carries along without turning it. For colliders without a rigid body.
  bool keepsWorldAxes = false;
  float friction = 0.5f;
  float restitution = 0.0f;

  // The exact world-space box around the shape, from the object's transform now.
  Bounds WorldBounds() const;
  // The rotation the shape takes in the world.
  Quaternion WorldRotation() const;
};

}  // namespace rollway
