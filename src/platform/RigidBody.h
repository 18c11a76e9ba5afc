#pragma once

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace rollway {

// Makes its object's colliders a body of the physics world. A dynamic body moves its object;
// a kinematic one follows its object's transform. Moving a dynamic body's object by code puts
// the body there.
class RigidBody final : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool isKinematic = false;
  bool useGravity = true;
  // Swept collision for fast bodies, so they never pass through thin colliders.
  bool continuousCollision = false;

  // Continuous mode: the force acts over one fixed step and is divided by the mass.
  void AddForce(Vector3 force);
  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
};

}  // namespace rollway
