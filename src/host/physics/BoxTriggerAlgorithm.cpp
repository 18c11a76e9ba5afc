#include "host/physics/BoxTriggerAlgorithm.h"

#include <cmath>
#include <new>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <btBulletCollisionCommon.h>

namespace rollway {
namespace {

// Well beyond the rounding of either test at the course's sizes and distances: nearer than this
// to touching, Bullet's test decides.
constexpr btScalar kClearance = 0.01f;
// An axis this close to 0 or 1 against another counts as lined up with it or across it.
constexpr btScalar kLinedUp = 1e-6f;

// The dispatcher's pool hands out blocks sized for Bullet's own algorithms.
static_assert(sizeof(BoxTriggerAlgorithm) <= sizeof(btBoxBoxCollisionAlgorithm));

bool IsTrigger(const btCollisionObjectWrapper* body) {
  return !body->getCollisionObject()->hasContactResponse();
}

}  // namespace

btCollisionAlgorithm* BoxTriggerAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  if (!IsTrigger(body0) && !IsTrigger(body1)) {
    return solids.CreateCollisionAlgorithm(info, body0, body1);
  }
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxTriggerAlgorithm));
  return new (memory) BoxTriggerAlgorithm(info, body0, body1);
}

// The manifold is made as Bullet's box-box algorithm makes it, so the dispatcher's list of
// manifolds, which the solver walks, keeps the order it had.
BoxTriggerAlgorithm::BoxTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
  if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
    manifold_ =
        m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  }
}

BoxTriggerAlgorithm::~BoxTriggerAlgorithm() {
  if (manifold_ != nullptr) m_dispatcher->releaseManifold(manifold_);
}

void BoxTriggerAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ != nullptr) manifolds.push_back(manifold_);
}

void BoxTriggerAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
  if (manifold_ == nullptr) return;
  const auto& box0 = *static_cast<const btBoxShape*>(body0->getCollisionShape());
  const auto& box1 = *static_cast<const btBoxShape*>(body1->getCollisionShape());
  result->setPersistentManifold(manifold_);
  const Overlap overlap =
      Measure(box0, body0->getWorldTransform(), box1, body1->getWorldTransform());
  if (overlap.verdict == Verdict::Unsure) {
    // What Bullet's box-box algorithm does.
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    btBoxBoxDetector(&box0, &box1).getClosestPoints(input, *result, info.m_debugDraw);
    result->refreshContactPoints();
    return;
  }
  // This step's answer only.
  manifold_->clearManifold();
  if (overlap.verdict == Verdict::Overlapping) {
    result->addContactPoint(overlap.normal, body1->getWorldTransform().getOrigin(), -overlap.depth);
  }
}

BoxTriggerAlgorithm::Overlap BoxTriggerAlgorithm::Measure(const btBoxShape& a,
                                                          const btTransform& placeA,
                                                          const btBoxShape& b,
                                                          const btTransform& placeB) {
  const btMatrix3x3& axesA = placeA.getBasis();
  // b's axes and the way from a to b, in a's frame.
  const btMatrix3x3 turn = axesA.transposeTimes(placeB.getBasis());
  const btVector3 offset = (placeB.getOrigin() - placeA.getOrigin()) * axesA;
  const btVector3 extentsA = a.getHalfExtentsWithMargin();
  const btVector3 extentsB = b.getHalfExtentsWithMargin();
  Overlap overlap;
  btScalar shallowest = -BT_LARGE_FLOAT;
  bool close = false;
  for (int i = 0; i < 3; ++i) {
    btScalar reach = extentsA[i];
    for (int j = 0; j < 3; ++j) {
      const btScalar share = std::abs(turn[i][j]);
      if (share > kLinedUp && share < 1.0f - kLinedUp) return overlap;
      reach += share * extentsB[j];
    }
    // Lined up, the axes of a's faces are those of b's and no edge pair separates more.
    const btScalar gap = std::abs(offset[i]) - reach;
    if (gap > kClearance) {
      overlap.verdict = Verdict::Apart;
      return overlap;
    }
    close = close || gap >= -kClearance;
    if (gap > shallowest) {
      shallowest = gap;
      const btScalar side = offset[i] < 0.0f ? 1.0f : -1.0f;
      overlap.normal = axesA.getColumn(i) * side;
    }
  }
  if (close) return overlap;
  overlap.verdict = Verdict::Overlapping;
  overlap.depth = -shallowest;
  return overlap;
}

}  // namespace rollway
