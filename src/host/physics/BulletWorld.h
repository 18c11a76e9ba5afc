#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/physics/BodySync.h"
#include "host/physics/ContactReports.h"
#include "platform/Bounds.h"
#include "platform/PhysicsWorld.h"
#include "platform/Vector3.h"

class btBroadphaseInterface;
class btCollisionWorld;
struct btCollisionAlgorithmCreateFunc;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;

namespace rollway {

class BulletDynamicsWorld;
class RestingPairDispatcher;
class Collider;
class RigidBody;
class Scene;

// The physics facility on Bullet. Each step mirrors the scene's live colliders into the Bullet
// world (BodySync), steps it, writes dynamic bodies back to their objects and reports contact and
// trigger changes to the components of both objects (ContactReports).
//
// The rules of the body kept here:
// - A rigid body that is not in the world yet joins it on first use, so values set right after
//   its creation hold; one that cannot join (not in play, no collider) reads zero.
// - A force acts over the next step only, and only on a body that physics moves.
// - Two bodies that neither physics nor code moved keep the contacts last found between them: the
//   step does not look again (RestingPairDispatcher).
// - Moving the origin moves every body and every contact point with it, and reports nothing.
class BulletWorld final : public PhysicsWorld {
 public:
  static constexpr float kGravity = -9.81f;
  static constexpr float kContactDistance = ContactReports::kContactDistance;

  explicit BulletWorld(Scene& scene);
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // One fixed step of `dt` seconds: sync from the scene, simulate, write back, report.
  void Step(float dt);
  // After every Scene::EndFrame and at the start of every scene build (the engine does both).
  void ForgetFreedObjects();

  // PhysicsWorld.
  void AddForce(RigidBody& body, Vector3 force) override;
  Vector3 Velocity(const RigidBody& body) const override;
  void SetVelocity(RigidBody& body, Vector3 velocity) override;
  Vector3 AngularVelocity(const RigidBody& body) const override;
  void SetAngularVelocity(RigidBody& body, Vector3 velocity) override;
  void ShiftOrigin(Vector3 delta) override;

  // The world-space box of the collider's Bullet object; none while it is not in the world.
  std::optional<Bounds> BodyBounds(const Collider& collider) const;
  std::size_t BodyCount() const { return bodies_.All().size(); }
  // Steps taken since construction, and the Bullet world itself: for benchmarks that hold the
  // game's cost against Bullet's own.
  std::uint64_t StepCount() const { return bodies_.SyncCount(); }
  const btCollisionWorld& Native() const;
  // Pairs that reached the narrowphase since construction.
  std::uint64_t SearchedPairs() const;

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxBox_;
  std::unique_ptr<RestingPairDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<BulletDynamicsWorld> world_;
  // The bodies leave the world before it goes.
  BodySync bodies_;
  ContactReports reports_;
};

}  // namespace rollway
