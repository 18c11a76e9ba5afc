#pragma once

#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "host/physics/AxisDecay.h"
#include "platform/Collider.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace rollway {

class RigidBody;

enum class BodyKind : std::uint8_t { Static, Kinematic, Dynamic };

// One collider's Bullet object and what the sync last saw of it. The sync writes it; the step
// and the reports read the flags it leaves for this step.
struct BulletBody {
  // What every step reads of every body comes first, together.
  int id = 0;
  BodyKind kind = BodyKind::Static;
  bool trigger = false;
  // A turn of its object alone places the body anew: not for a sphere about the object's centre
  // nor for a box that keeps the world's axes.
  bool turnsMove = true;
  bool sweep = false;
  bool movedByCode = false;  // in this step's sync
  // Neither moved by physics nor by code, nor new, in this step's sync: its contacts with another
  // still body are the ones last found.
  bool still = false;
  std::unique_ptr<btCollisionShape> shape;  // before the body that holds it, to outlive it
  std::unique_ptr<btRigidBody> rigid;
  // What the last full look saw of its object's pose stamp and of the collider's.
  std::uint64_t poseStamp = 0;
  std::uint64_t settingsStamp = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // none: static
  std::uint64_t objectSerial = 0;  // the object may be freed: never reached through a pointer

  ColliderShape shapeType = ColliderShape::Box;
  Vector3 dims;            // box half extents; a sphere's radius on every axis
  float inscribed = 0.0f;  // radius of the largest sphere inside the shape
  float mass = 0.0f;

  // The object's transform as last placed or written back: a difference means code moved it.
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  Vector3 center;

  btVector3 pendingForce{0.0f, 0.0f, 0.0f};
  AxisDecay drag;
  AxisDecay angularDrag;
  btTransform sweepFrom = btTransform::getIdentity();
  std::uint64_t seen = 0;
};

inline const BulletBody& BodyOf(const btCollisionObject& object) {
  return *static_cast<const BulletBody*>(object.getUserPointer());
}

}  // namespace rollway
