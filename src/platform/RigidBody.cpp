/*
 * Forwards forces and velocities to the host's PhysicsWorld, passing this body to say which one is
 * meant. No velocity is stored here, so a read gives what the world reports at that moment.
 */
#include "platform/RigidBody.h"

#include "platform/PhysicsWorld.h"
#include "platform/Services.h"

namespace rollway {

void RigidBody::AddForce(Vector3 force) {
  Services::Require(Host().physics).AddForce(*this, force);
}

Vector3 RigidBody::Velocity() const { return Services::Require(Host().physics).Velocity(*this); }

void RigidBody::SetVelocity(Vector3 velocity) {
  Services::Require(Host().physics).SetVelocity(*this, velocity);
}

Vector3 RigidBody::AngularVelocity() const {
  return Services::Require(Host().physics).AngularVelocity(*this);
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
  Services::Require(Host().physics).SetAngularVelocity(*this, velocity);
}

}  // namespace rollway
