#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace rollway {

// A plain Bullet world that copies the bodies of another one: the same shapes, masses and flags,
// placed and moving as they are there, with nothing of the game around the step.
// What one of its steps costs is what Bullet alone spends on the game's bodies.
class BareBulletMirror {
 public:
  explicit BareBulletMirror(const btCollisionWorld& source);
  ~BareBulletMirror();
  BareBulletMirror(const BareBulletMirror&) = delete;
  BareBulletMirror& operator=(const BareBulletMirror&) = delete;

  // Adds, removes and moves bodies to match the source as it is now.
  void Follow();
  // `steps` fixed steps of `dt`; the wall time they took, in microseconds.
  double Step(float dt, int steps);

 private:
  struct Twin {
    const btCollisionShape* sourceShape = nullptr;
    int sourceFlags = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    std::uint64_t seen = 0;
  };
  void Make(Twin& twin, const btRigidBody& source);

  const btCollisionWorld& source_;
  btDefaultCollisionConfiguration configuration_;
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::map<int, Twin> twins_;  // by the source's user index
  std::uint64_t pass_ = 0;
};

}  // namespace rollway
