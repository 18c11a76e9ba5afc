#pragma once

#include <cstdint>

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
  ColliderShape Shape() const { return shape_; }
  Vector3 Center() const { return center_; }  // local offset
  Vector3 Size() const { return size_; }      // box, local size before the object's scale
  float Radius() const { return radius_; }    // sphere, before the object's largest scale
  bool IsTrigger() const { return isTrigger_; }
  // The box keeps the world's axes whatever its object's rotation: a gate that a spinning
  // object carries along without turning it. For colliders without a rigid body.
  bool KeepsWorldAxes() const { return keepsWorldAxes_; }
  float Friction() const { return friction_; }
  float Restitution() const { return restitution_; }

  void SetShape(ColliderShape shape) { Set(shape_, shape); }
  void SetCenter(Vector3 center) { Set(center_, center); }
  void SetSize(Vector3 size) { Set(size_, size); }
  void SetRadius(float radius) { Set(radius_, radius); }
  void SetTrigger(bool isTrigger) { Set(isTrigger_, isTrigger); }
  void SetKeepsWorldAxes(bool keeps) { Set(keepsWorldAxes_, keeps); }
  void SetFriction(float friction) { Set(friction_, friction); }
  void SetRestitution(float restitution) { Set(restitution_, restitution); }

  // Moves on whenever a field above changes: physics looks at the fields again only then.
  std::uint64_t SettingsStamp() const { return settingsStamp_; }

  // The exact world-space box around the shape, from the object's transform now.
  Bounds WorldBounds() const;
  // The rotation the shape takes in the world.
  Quaternion WorldRotation() const;

 private:
  template <typename T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    ++settingsStamp_;
  }

  ColliderShape shape_ = ColliderShape::Box;
  Vector3 center_;
  Vector3 size_{1.0f, 1.0f, 1.0f};
  float radius_ = 0.5f;
  bool isTrigger_ = false;
  bool keepsWorldAxes_ = false;
  float friction_ = 0.5f;
  float restitution_ = 0.0f;
  std::uint64_t settingsStamp_ = 0;
};

}  // namespace rollway
