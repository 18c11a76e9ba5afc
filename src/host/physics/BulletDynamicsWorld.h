#pragma once

#include <functional>

#include <btBulletDynamicsCommon.h>

namespace rollway {

// Bullet's discrete world, telling its speculative manifolds apart: continuous collision adds
// them ahead of an impact, with a point at the distance still to go, so they are no contact.
class BulletDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Called in each step once the contacts are solved, before the velocities move the bodies.
  std::function<void(float)> beforeIntegrate;

  void integrateTransforms(btScalar timeStep) override {
    if (beforeIntegrate) beforeIntegrate(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

  bool HasPredictive() const { return m_predictiveManifolds.size() > 0; }
  bool IsPredictive(const btPersistentManifold* manifold) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
      if (m_predictiveManifolds[i] == manifold) return true;
    }
    return false;
  }
};

}  // namespace rollway
