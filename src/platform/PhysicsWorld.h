#pragma once

#include "platform/Vector3.h"

namespace rollway {

class RigidBody;

// The physics facility behind RigidBody. The host's world steps it and reports contacts and
// triggers to the components of the objects involved.
class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;
  virtual void AddForce(RigidBody& body, Vector3 force) = 0;
  virtual Vector3 Velocity(const RigidBody& body) const = 0;
  virtual void SetVelocity(RigidBody& body, Vector3 velocity) = 0;
  virtual Vector3 AngularVelocity(const RigidBody& body) const = 0;
  virtual void SetAngularVelocity(RigidBody& body, Vector3 velocity) = 0;
  // Every body moves by `delta` with its velocity and contacts kept, after the scene's objects
  // have (Scene::ShiftOrigin): nothing counts as moved by code.
  virtual void ShiftOrigin(Vector3 delta) = 0;
};

}  // namespace rollway
