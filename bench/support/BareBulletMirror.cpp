#include "support/BareBulletMirror.h"

#include <chrono>

namespace rollway {

BareBulletMirror::BareBulletMirror(const btCollisionWorld& source) : source_(source) {
  // The game's world settings, so that only the game's own work differs.
  boxSphere_.m_swapped = true;
  dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
  dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
  world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  world_.setForceUpdateAllAabbs(false);
}

BareBulletMirror::~BareBulletMirror() {
  for (auto& [id, twin] : twins_) world_.removeRigidBody(twin.body.get());
}

void BareBulletMirror::Make(Twin& twin, const btRigidBody& source) {
  if (twin.body) world_.removeRigidBody(twin.body.get());
  const btCollisionShape& shape = *source.getCollisionShape();
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    twin.shape =
        std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius());
  } else {
    const auto& box = static_cast<const btBoxShape&>(shape);
    auto copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
    copy->setMargin(box.getMargin());
    twin.shape = std::move(copy);
  }
  const btScalar mass = source.getInvMass() > 0.0f ? 1.0f / source.getInvMass() : 0.0f;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (mass > 0.0f) twin.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, twin.shape.get(), inertia);
  info.m_startWorldTransform = source.getWorldTransform();
  info.m_friction = source.getFriction();
  info.m_restitution = source.getRestitution();
  info.m_linearDamping = source.getLinearDamping();
  info.m_angularDamping = source.getAngularDamping();
  twin.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *twin.body;
  body.setCollisionFlags(source.getCollisionFlags());
  body.setCcdMotionThreshold(source.getCcdMotionThreshold());
  body.setCcdSweptSphereRadius(source.getCcdSweptSphereRadius());
  body.setUserIndex(source.getUserIndex());
  body.setUserPointer(&twin);
  const btBroadphaseProxy& filter = *source.getBroadphaseHandle();
  world_.addRigidBody(&body, filter.m_collisionFilterGroup, filter.m_collisionFilterMask);
  body.setGravity(source.getGravity());
  if (source.getActivationState() == DISABLE_DEACTIVATION) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  }
  twin.sourceShape = &shape;
  twin.sourceFlags = source.getCollisionFlags();
}

void BareBulletMirror::Follow() {
  ++pass_;
  reboxes_.clear();
  const btCollisionObjectArray& objects = source_.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* source = btRigidBody::upcast(objects[i]);
    if (source == nullptr) continue;
    Twin& twin = twins_[source->getUserIndex()];
    const bool made = !twin.body || twin.sourceShape != source->getCollisionShape() ||
                      twin.sourceFlags != source->getCollisionFlags();
    if (made) Make(twin, *source);
    twin.seen = pass_;
    btRigidBody& body = *twin.body;
    const btTransform& place = source->getWorldTransform();
    const bool moved = !(body.getWorldTransform().getOrigin() == place.getOrigin()) ||
                       !(body.getWorldTransform().getBasis() == place.getBasis());
    twin.still = body.isStaticOrKinematicObject() && !moved && !made;
    if (body.isStaticOrKinematicObject()) {
      if (!moved) continue;
      body.setWorldTransform(place);
      body.setInterpolationWorldTransform(place);
      if (body.isStaticObject()) reboxes_.push_back(&body);
      continue;
    }
    if (moved) body.setCenterOfMassTransform(place);
    body.setLinearVelocity(source->getLinearVelocity());
    body.setAngularVelocity(source->getAngularVelocity());
  }
  for (auto it = twins_.begin(); it != twins_.end();) {
    if (it->second.seen == pass_) {
      ++it;
      continue;
    }
    world_.removeRigidBody(it->second.body.get());
    it = twins_.erase(it);
  }
}

double BareBulletMirror::Step(float dt, int steps) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (btRigidBody* body : reboxes_) world_.updateSingleAabb(body);
  for (int i = 0; i < steps; ++i) world_.stepSimulation(dt, 0);
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace rollway
