#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btBoxShape;
class btPersistentManifold;
class btTransform;

namespace rollway {

// Two boxes of which one is a trigger only need to know whether they overlap, not where they
// touch. Lined up (each axis of one along an axis of the other) and clearly apart or clearly
// overlapping, they get that answer from their extents alone: no contact point, or one at the
// depth of the shallowest overlap. Closer calls and boxes turned otherwise go through Bullet's
// box-box test, so the pairs found touching are the ones that test would find.
class BoxTriggerAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  // Box against box: this algorithm where one side is a trigger, Bullet's own otherwise.
  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

    btBoxBoxCollisionAlgorithm::CreateFunc solids;
  };

  BoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
  ~BoxTriggerAlgorithm() override;
  BoxTriggerAlgorithm(const BoxTriggerAlgorithm&) = delete;
  BoxTriggerAlgorithm& operator=(const BoxTriggerAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  enum class Verdict { Apart, Overlapping, Unsure };
  struct Overlap {
    Verdict verdict = Verdict::Unsure;
    btScalar depth = 0.0f;  // of the shallowest overlap, along `normal` (from b to a)
    btVector3 normal{0.0f, 1.0f, 0.0f};
  };
  static Overlap Measure(const btBoxShape& a, const btTransform& placeA, const btBoxShape& b,
                         const btTransform& placeB);

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace rollway
