#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Vector3.h"

class btDiscreteDynamicsWorld;
class btTransform;

namespace rollway {

struct BulletBody;
enum class BodyKind : std::uint8_t;
class Collider;
class RigidBody;
class Scene;

// Keeps one Bullet body for each collider in play, placed as its object is. The rules of the body
// kept here:
// - A collider on an object without a RigidBody is static and follows its object (moving it is a
//   teleport: it pushes nothing by its motion).
// - With a RigidBody, the object's first enabled collider is the body; further colliders on that
//   object are ignored, and a collider on a child object is a collider of its own, static unless
//   the child has a RigidBody.
// - A body that leaves play (object destroyed or inactive, collider or rigid body disabled) leaves
//   the world at once; if it comes back it is a new body, at rest, with a new id.
// - Bullet's damping is the same on every axis and it has no speed limit: a dynamic body's drag
//   along each axis, its speed limit and its rise ceiling are applied in every step, once the
//   contacts are solved and before the velocities move the bodies.
// - Ids ascend in the scene's order of objects, so whatever walks the bodies walks them the same
//   way in every run.
// - Only what changed is looked at again: a body whose object, parents, collider and rigid body
//   are as they were at the last sync is left as it is (a body that physics moves never is).
// - Bodies are keyed by collider pointer, so the ones whose objects the scene has freed go before
//   the memory can be reused: ForgetFreedObjects() after every Scene::EndFrame and at the start of
//   every scene build.
class BodySync {
 public:
  using Bodies = std::vector<std::unique_ptr<BulletBody>>;

  // `leaves` hears the id of every body that leaves the world, as it leaves.
  BodySync(Scene& scene, btDiscreteDynamicsWorld& world, std::function<void(int)> leaves);
  ~BodySync();
  BodySync(const BodySync&) = delete;
  BodySync& operator=(const BodySync&) = delete;

  // Before a step: bodies made, refreshed and removed to match the scene's colliders in play.
  void Sync();
  // Within a step, before the velocities move the bodies: the rigid bodies' own restraints.
  void Restrain(float dt);
  // After a step: dynamic bodies' places written to their objects.
  void WriteBack();
  void ForgetFreedObjects();
  // Every body and its object moved by `delta`, as the world's origin moves the other way.
  void ShiftOrigin(Vector3 delta);

  // The body of a rigid body, made now if it is in play but not in the world yet.
  BulletBody* Join(RigidBody& rigidBody);
  BulletBody* Find(int id) const;
  BulletBody* FindBody(const RigidBody& rigidBody) const;
  const BulletBody* FindBody(const Collider& collider) const;
  bool InPlay(const BulletBody& body) const;
  const Bodies& All() const { return bodies_; }
  // Those that physics or code moves (dynamic and kinematic), and the triggers, each in the
  // order of All(), as of the last sync, join or removal.
  const std::vector<BulletBody*>& Moving() const { return moving_; }
  const std::vector<BulletBody*>& Triggers() const { return triggers_; }
  std::uint64_t SyncCount() const { return syncCount_; }

 private:
  // An object with a collider, and its parts, as of the scene's count of component changes.
  struct Candidate {
    GameObject* object = nullptr;
    std::uint64_t serial = 0;        // the object may be freed: never reached through the pointer
    RigidBody* rigidBody = nullptr;  // its first
    std::vector<Collider*> colliders;
    // Their bodies where known, as of the count of removals below.
    std::vector<BulletBody*> bodies;
    std::uint64_t bodiesAt = ~std::uint64_t{0};
  };

  // A collider in play and its body, as the last full look found them.
  struct Entry {
    BulletBody* body = nullptr;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    const GameObject* object = nullptr;  // the collider's, one step nearer
  };
  // What decides which colliders are in play and which bodies there are.
  struct Version {
    std::uint64_t components = ~std::uint64_t{0};
    std::uint64_t play = 0;
    std::uint64_t removals = 0;
    int lastId = 0;
    bool operator==(const Version&) const = default;
  };

  Version Current() const;
  void FindCandidates();
  void DropFreedCandidates();
  void SyncObject(Candidate& candidate);
  BulletBody& Create(Collider& collider);
  void Refresh(BulletBody& body, Collider& collider, RigidBody* rigidBody);
  // The full look: the body shaped, placed and set up as its collider and rigid body are now.
  void Place(BulletBody& body, const Collider& collider, RigidBody* rigidBody, BodyKind kind);
  void Rebuild(BulletBody& body, BodyKind kind, bool trigger, const btTransform& placed);
  void SetMass(BulletBody& body, float mass);
  void RemoveIf(const std::function<bool(const BulletBody&)>& leaves);
  // The lists of bodies of one sort, made again only when a body that joins, changes its kind
  // or leaves changes them.
  void Relist();

  Scene& scene_;
  btDiscreteDynamicsWorld& world_;
  std::function<void(int)> leaves_;
  Bodies bodies_;  // ascending id
  // Lookups only: never iterated, so the pointers' order cannot reach a report.
  std::unordered_map<const Collider*, BulletBody*> byCollider_;
  std::unordered_map<const RigidBody*, BulletBody*> byRigidBody_;
  int lastId_ = 0;
  std::uint64_t syncCount_ = 0;
  std::size_t seenThisSync_ = 0;  // bodies refreshed in the sync under way
  // The scene's count of freed objects when they were last forgotten.
  std::uint64_t seenFreeCount_ = 0;
  // Objects that have a collider, as of the scene's count of component changes below.
  // The first `candidateCount_`; the slots after them are spare room, never read.
  std::vector<Candidate> candidates_;
  std::size_t candidateCount_ = 0;
  std::uint64_t candidatesVersion_ = ~std::uint64_t{0};
  std::uint64_t candidatesLateJoins_ = ~std::uint64_t{0};
  std::uint64_t candidatesFreeCount_ = 0;
  std::uint64_t newestLookedAt_ = 0;  // the serial of the scene's last object then
  // The bodies that the last full look refreshed, in its order, and what it was made from: while
  // that holds, a sync refreshes them and need not look for any other.
  std::vector<Entry> entries_;
  Version entriesAt_;
  // The world pose of the object last placed, within one sync or join.
  const GameObject* posedObject_ = nullptr;
  GameObject::Pose posed_;
  bool warnedExtraColliders_ = false;
  std::uint64_t removals_ = 0;  // times bodies left the world
  // Bodies of one sort in the order of bodies_, as of the count of changes to who is listed.
  std::vector<BulletBody*> dynamic_;
  std::vector<BulletBody*> moving_;
  std::vector<BulletBody*> triggers_;
  std::uint64_t listChanges_ = 0;
  std::uint64_t listedAt_ = 0;
};

}  // namespace rollway
