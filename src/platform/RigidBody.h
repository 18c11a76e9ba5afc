#pragma once

#include <limits>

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
  // The share of the world's gravity that pulls this body.
  float gravityScale = 1.0f;
  // Drag along each world axis on its own, as a rate per second: that part of the velocity
  // decays as e^(-rate * t). `axisDrag` acts on the motion, `axisAngularDrag` on the spin about
  // each axis; both come on top of `drag` and `angularDrag`, which act alike on every axis.
  Vector3 axisDrag;
  Vector3 axisAngularDrag;
  // In every step the body goes no faster than `maxSpeed` (units per second), and rises no faster
  // than would carry it, against its gravity, above the height `riseCeiling`.
  float maxSpeed = std::numeric_limits<float>::infinity();
  float riseCeiling = std::numeric_limits<float>::infinity();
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
