#include "host/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/BoxTriggerAlgorithm.h"
#include "host/physics/BulletBody.h"
#include "host/physics/BulletConversions.h"
#include "host/physics/BulletDynamicsWorld.h"
#include "host/physics/RestingPairDispatcher.h"

namespace rollway {

BulletWorld::BulletWorld(Scene& scene)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxBox_(std::make_unique<BoxTriggerAlgorithm::CreateFunc>()),
      dispatcher_(std::make_unique<RestingPairDispatcher>(
          configuration_.get(),
          [](const btCollisionObject& object) { return BodyOf(object).still; })),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BulletDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                   solver_.get(), configuration_.get())),
      bodies_(scene, *world_, [this](int id) { reports_.Forget(id); }),
      reports_(bodies_, *dispatcher_, *world_) {
  // By default a sphere meets a box through the general convex test, whose error grows with the
  // box: a ball on a long stretch of ground jitters and even bounces. Closest point on the box
  // in its own frame instead.
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           boxSphere_.get());
  // A trigger box only asks whether it overlaps another box.
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
  world_->setGravity(btVector3(0.0f, kGravity, 0.0f));
  world_->beforeIntegrate = [this](float dt) { bodies_.Restrain(dt); };
  // Overlaps are undone by position alone: pushing them apart by velocity makes a ball that
  // hits a wall bounce off it, at any restitution.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // Static solids sleep and are re-boxed only when moved; everything awake is re-boxed anyway.
  world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

const btCollisionWorld& BulletWorld::Native() const { return *world_; }

std::uint64_t BulletWorld::SearchedPairs() const { return dispatcher_->SearchedPairs(); }

void BulletWorld::Step(float dt) {
  bodies_.Sync();
  reports_.ForgetStaleContacts();
  world_->stepSimulation(dt, 0);
  bodies_.WriteBack();
  reports_.Gather();
  reports_.Dispatch();
}

void BulletWorld::ForgetFreedObjects() { bodies_.ForgetFreedObjects(); }

void BulletWorld::ShiftOrigin(Vector3 delta) {
  bodies_.ShiftOrigin(delta);
  const btVector3 d = ToBullet(delta);
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      btManifoldPoint& point = manifold.getContactPoint(p);
      point.m_positionWorldOnA += d;
      point.m_positionWorldOnB += d;
    }
  }
}

void BulletWorld::AddForce(RigidBody& body, Vector3 force) {
  BulletBody* found = bodies_.Join(body);
  if (found != nullptr && found->kind == BodyKind::Dynamic) found->pendingForce += ToBullet(force);
}

Vector3 BulletWorld::Velocity(const RigidBody& body) const {
  const BulletBody* found = bodies_.FindBody(body);
  return found != nullptr ? FromBullet(found->rigid->getLinearVelocity()) : Vector3::Zero();
}

void BulletWorld::SetVelocity(RigidBody& body, Vector3 velocity) {
  if (BulletBody* found = bodies_.Join(body)) found->rigid->setLinearVelocity(ToBullet(velocity));
}

Vector3 BulletWorld::AngularVelocity(const RigidBody& body) const {
  const BulletBody* found = bodies_.FindBody(body);
  return found != nullptr ? FromBullet(found->rigid->getAngularVelocity()) : Vector3::Zero();
}

void BulletWorld::SetAngularVelocity(RigidBody& body, Vector3 velocity) {
  if (BulletBody* found = bodies_.Join(body)) found->rigid->setAngularVelocity(ToBullet(velocity));
}

std::optional<Bounds> BulletWorld::BodyBounds(const Collider& collider) const {
  const BulletBody* body = bodies_.FindBody(collider);
  if (body == nullptr) return std::nullopt;
  btVector3 min;
  btVector3 max;
  body->shape->getAabb(body->rigid->getWorldTransform(), min, max);
  return Bounds{FromBullet((min + max) * 0.5f), FromBullet((max - min) * 0.5f)};
}

}  // namespace rollway
