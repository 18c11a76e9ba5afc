#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/Bounds.h"
#include "platform/PhysicsWorld.h"
#include "platform/Vector3.h"

class btBroadphaseInterface;
struct btBroadphasePair;
class btCollisionObject;
struct btDispatcherInfo;
class btCollisionWorld;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace rollway {

class BulletDynamicsWorld;
class Collider;
class GameObject;
class RigidBody;
class Scene;

// The physics facility on Bullet. Each step mirrors the scene's live colliders into the Bullet
// world, steps it, writes dynamic bodies back to their objects and reports contact and trigger
// changes to the components of both objects.
//
// A collider on an object without a RigidBody is static and follows its object (moving it is a
// teleport: it pushes nothing by its motion). With a RigidBody, the object's first enabled
// collider is the body; further colliders on that object are ignored, and a collider on a child
// object is a collider of its own, static unless the child has a RigidBody. A body that leaves play
// (object destroyed or inactive, collider or rigid body disabled) leaves the world at once and
// reports nothing more; if it comes back it is a new body, at rest.
//
// Bullet objects are keyed by collider pointer, so the world must drop the ones whose objects
// the scene has freed before the memory can be reused: ForgetFreedObjects() after every
// Scene::EndFrame and at the start of every scene build (the engine does both).
class BulletWorld final : public PhysicsWorld {
 public:
  static constexpr float kGravity = -9.81f;
  // A solid pair touches within this distance: at 0 a resting contact flickers.
  static constexpr float kContactDistance = 0.01f;

  explicit BulletWorld(Scene& scene);
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // One fixed step of `dt` seconds: sync from the scene, simulate, write back, report.
  void Step(float dt);
  void ForgetFreedObjects();

  // PhysicsWorld. A rigid body that is not in the world yet joins it on first use, so values set
  // right after its creation hold; one that cannot join (not in play, no collider) reads zero.
  void AddForce(RigidBody& body, Vector3 force) override;
  Vector3 Velocity(const RigidBody& body) const override;
  void SetVelocity(RigidBody& body, Vector3 velocity) override;
  Vector3 AngularVelocity(const RigidBody& body) const override;
  void SetAngularVelocity(RigidBody& body, Vector3 velocity) override;
  void ShiftOrigin(Vector3 delta) override;

  // The world-space box of the collider's Bullet object; none while it is not in the world.
  std::optional<Bounds> BodyBounds(const Collider& collider) const;
  std::size_t BodyCount() const { return bodies_.size(); }
  // Steps taken since construction, and the Bullet world itself: for benchmarks that hold the
  // game's cost against Bullet's own.
  std::uint64_t StepCount() const { return syncCount_; }
  const btCollisionWorld& Native() const;

 private:
  struct Body;
  enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };
  struct PairKey {
    int first = 0;  // the lower id
    int second = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
  };
  enum class Report : std::uint8_t { Begin, End };

  void Sync();
  void SyncObject(GameObject& object);
  Body& Create(Collider& collider);
  void Refresh(Body& body, Collider& collider, RigidBody* rigidBody);
  void Rebuild(Body& body, Kind kind, bool trigger, const btTransform& placed);
  void SetMass(Body& body, float mass);
  Body* Join(RigidBody& rigidBody);
  void RemoveIf(const std::function<bool(const Body&)>& leaves);
  static bool IsStill(const btCollisionObject& object);
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  void ForgetStaleContacts();
  void WriteBack();
  void Gather();
  void Dispatch();
  bool Deliver(const PairKey& pair, Report report);
  void DeliverTo(int selfId, int otherId, bool trigger, Report report);
  Body* Find(int id) const;
  Body* FindBody(const RigidBody& rigidBody) const;
  bool InPlay(const Body& body) const;

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<BulletDynamicsWorld> world_;

  std::vector<std::unique_ptr<Body>> bodies_;  // ascending id
  // Lookups only: never iterated, so the pointers' order cannot reach a report.
  std::unordered_map<const Collider*, Body*> byCollider_;
  std::unordered_map<const RigidBody*, Body*> byRigidBody_;
  int lastId_ = 0;
  std::uint64_t syncCount_ = 0;
  // The scene's count of freed objects when they were last forgotten.
  std::uint64_t seenFreeCount_ = 0;
  // Objects that have a collider, as of the scene's count of component changes below.
  std::vector<GameObject*> candidates_;
  std::uint64_t candidatesVersion_ = ~std::uint64_t{0};
  bool warnedExtraColliders_ = false;

  std::vector<PairKey> previous_;  // sorted
  std::vector<PairKey> current_;
  std::vector<Collider*> colliderScratch_;
  std::vector<int> hitScratch_;
  std::vector<int> touchScratch_;
  std::vector<std::size_t> listenerScratch_;
};

}  // namespace rollway
