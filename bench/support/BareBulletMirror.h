#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/BoxTriggerAlgorithm.h"
#include "host/physics/RestingPairDispatcher.h"

namespace rollway {

// A plain Bullet world that copies the bodies of another one: the same shapes, masses, flags and
// collision filter, placed and moving as they are there, with nothing of the game around the
// step. It copies them as each of the source's steps begins, once the game has brought its
// bodies up to date, and takes a step of the same length from there: the bodies the game steps
// with, where they are then. The same pairs reach the narrowphase as in the game, and are
// answered the same way: a pair of two bodies that did not move keeps what was found last, and
// a trigger box against a box only learns whether they overlap. What its steps cost, with Bullet's
// part of the bodies' coming, going and re-boxing that the game does inside its frame, is what
// Bullet alone spends on the game's bodies.
class BareBulletMirror {
 public:
  // Follows `source`, which outlives it, from its next step on.
  explicit BareBulletMirror(btDynamicsWorld& source);
  ~BareBulletMirror();
  BareBulletMirror(const BareBulletMirror&) = delete;
  BareBulletMirror& operator=(const BareBulletMirror&) = delete;

  // Wall times since the last call, in microseconds: the mirror's steps, and what the mirror
  // spent inside the source's steps, which is no part of the source's own cost.
  struct Spent {
    double steps = 0.0;
    double insideSource = 0.0;
  };
  // After each of the source's frames: takes the step of its last one, if not taken yet, and
  // follows what the frame changed after it.
  Spent Finish();
  std::uint64_t SearchedPairs() const { return dispatcher_.SearchedPairs(); }

 private:
  struct Twin {
    const btCollisionShape* sourceShape = nullptr;
    int sourceFlags = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::uint64_t seen = 0;
    bool still = false;  // fixed, and neither moved nor made by the last Follow
  };
  // A body to add to the world or to take out of it, in the order Follow met them.
  struct Change {
    btRigidBody* body = nullptr;
    bool add = false;
    int group = 0;
    int mask = 0;
    btVector3 gravity{0.0f, 0.0f, 0.0f};
    bool neverSleeps = false;
  };
  static void BeforeSourceStep(btDynamicsWorld* source, btScalar dt);
  // Adds, removes and moves bodies to match the source as it is now.
  void Follow();
  // Bodies added to and removed from the world, the fixed ones that are new or moved re-boxed.
  void CatchUp();
  // Caught up, then a step of `pendingStep_`, timed.
  void TakeStep();
  void Make(Twin& twin, const btRigidBody& source);
  void Retire(Twin& twin);
  void Apply();

  btDynamicsWorld& source_;
  btDefaultCollisionConfiguration configuration_;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
  BoxTriggerAlgorithm::CreateFunc boxBox_;
  RestingPairDispatcher dispatcher_{
      &configuration_, [](const btCollisionObject& object) {
        return static_cast<const Twin*>(object.getUserPointer())->still;
      }};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::map<int, Twin> twins_;  // by the source's user index
  std::uint64_t pass_ = 0;
  btScalar pendingStep_ = 0.0f;  // none: 0
  Spent spent_;
  std::vector<btRigidBody*> reboxes_;
  std::vector<Change> changes_;
  // Those taken out, kept until the world lets go of them.
  std::vector<std::unique_ptr<btRigidBody>> leftBodies_;
  std::vector<std::unique_ptr<btCollisionShape>> leftShapes_;
};

}  // namespace rollway
