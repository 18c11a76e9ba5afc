/*
 * Keeps a second Bullet world level with the source. A pre-tick callback on the source calls
 * Follow, which compares the source's rigid bodies with their twins, copies places and velocities
 * at once and queues additions, removals and re-boxing. The step itself is taken later, by the
 * next callback or by Finish, and CatchUp has to empty the queues before it. Bodies and shapes on
 * their way out wait in holding lists, because the world points at them until Apply has removed
 * them.
 */
#include "support/BareBulletMirror.h"

#include <chrono>

namespace rollway {
namespace {

using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

BareBulletMirror::BareBulletMirror(btDynamicsWorld& source) : source_(source) {
  // `true` asks for the pre-tick slot; `this` becomes the source's world user info, where
  // BeforeSourceStep finds it.
  source_.setInternalTickCallback(&BareBulletMirror::BeforeSourceStep, this, true);
  // The game's world settings, so that only the game's own work differs.
  boxSphere_.m_swapped = true;
  // The sphere-box algorithm has to know which of the two is the sphere, so the box-first order
  // gets the swapped function.
  dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
  dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
  dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
  world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // A step then refreshes the boxes of active bodies only, which is why CatchUp re-boxes fixed
  // ones itself.
  world_.setForceUpdateAllAabbs(false);
}

BareBulletMirror::~BareBulletMirror() {
  source_.setInternalTickCallback(nullptr, nullptr, true);
  // Brings every twin's body into the world, so that the loop can take each out. twins_ is
  // destroyed before world_, so none may stay behind.
  Apply();
  for (auto& [id, twin] : twins_) world_.removeRigidBody(twin.body.get());
}

void BareBulletMirror::Retire(Twin& twin) {
  // A Change without `add` is a removal. Its raw pointer stays good because leftBodies_ takes over
  // the body.
  changes_.push_back({twin.body.get()});
  leftBodies_.push_back(std::move(twin.body));
  leftShapes_.push_back(std::move(twin.shape));
}

// Works in queue order, so a remade twin's old body leaves before its new one joins.
void BareBulletMirror::Apply() {
  for (const Change& change : changes_) {
    if (!change.add) {
      world_.removeRigidBody(change.body);
      continue;
    }
    world_.addRigidBody(change.body, change.group, change.mask);
    // Comes after addRigidBody, which gives a body that is not fixed the world's gravity and would
    // overwrite this one.
    change.body->setGravity(change.gravity);
    if (change.neverSleeps) change.body->forceActivationState(DISABLE_DEACTIVATION);
  }
  changes_.clear();
  // Bodies go before the shapes they point to.
  leftBodies_.clear();
  leftShapes_.clear();
}

void BareBulletMirror::Make(Twin& twin, const btRigidBody& source) {
  if (twin.body) Retire(twin);
  const btCollisionShape& shape = *source.getCollisionShape();
  // Whatever is not a sphere is taken for a box, so the source may hold only these two shapes.
  if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    twin.shape =
        std::make_unique<btSphereShape>(static_cast<const btSphereShape&>(shape).getRadius());
  } else {
    const auto& box = static_cast<const btBoxShape&>(shape);
    auto copy = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
    copy->setMargin(box.getMargin());
    twin.shape = std::move(copy);
  }
  // An inverse mass of 0.5 gives 2; an inverse of 0 stays 0, which makes the body a fixed one
  // without inertia.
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
  // std::map does not move its elements, so the address holds while the twin is in the map; the
  // dispatcher reads `still` through it.
  body.setUserPointer(&twin);
  const btBroadphaseProxy& filter = *source.getBroadphaseHandle();
  changes_.push_back({&body, true, filter.m_collisionFilterGroup, filter.m_collisionFilterMask,
                      source.getGravity(), source.getActivationState() == DISABLE_DEACTIVATION});
  twin.sourceShape = &shape;
  twin.sourceFlags = source.getCollisionFlags();
}

void BareBulletMirror::Follow() {
  ++pass_;
  const btCollisionObjectArray& objects = source_.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    const btRigidBody* source = btRigidBody::upcast(objects[i]);
    if (source == nullptr) continue;
    // The key has to be unique among the source's bodies. A new index creates an empty twin, whose
    // missing body makes `made` true.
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
      // The game re-boxes a fixed body it has just placed, new ones included.
      if (body.isStaticObject() && (moved || made)) reboxes_.push_back(&body);
      if (!moved) continue;
      body.setWorldTransform(place);
      // A kinematic body keeps where it was, so that the step gives it the velocity of its move.
      if (body.isStaticObject()) body.setInterpolationWorldTransform(place);
      continue;
    }
    if (moved) body.setCenterOfMassTransform(place);
    body.setLinearVelocity(source->getLinearVelocity());
    body.setAngularVelocity(source->getAngularVelocity());
  }
  for (auto it = twins_.begin(); it != twins_.end();) {
    // A twin last seen in pass 6 when this is pass 7 has no body in the source any more.
    if (it->second.seen == pass_) {
      ++it;
      continue;
    }
    Retire(it->second);
    it = twins_.erase(it);
  }
}

void BareBulletMirror::BeforeSourceStep(btDynamicsWorld* source, btScalar dt) {
  const Clock::time_point start = Clock::now();
  auto& self = *static_cast<BareBulletMirror*>(source->getWorldUserInfo());
  // Comes before Follow, which would overwrite the places and velocities that the pending step
  // starts from.
  if (self.pendingStep_ > 0.0f) self.TakeStep();  // a frame of more than one step
  self.Follow();
  self.pendingStep_ = dt;
  // Includes a pending step taken above, which TakeStep also adds to `steps`.
  self.spent_.insideSource += MicrosSince(start);
}

void BareBulletMirror::CatchUp() {
  // A new body has no broadphase proxy until Apply adds it, and updateSingleAabb needs one.
  Apply();
  for (btRigidBody* body : reboxes_) world_.updateSingleAabb(body);
  reboxes_.clear();
}

void BareBulletMirror::TakeStep() {
  const Clock::time_point start = Clock::now();
  CatchUp();
  // With 0 substeps Bullet takes a single step of just this length instead of dividing it into
  // fixed ones.
  world_.stepSimulation(pendingStep_, 0);
  pendingStep_ = 0.0f;
  spent_.steps += MicrosSince(start);
}

BareBulletMirror::Spent BareBulletMirror::Finish() {
  if (pendingStep_ > 0.0f) TakeStep();
  // What the frame did to the bodies after its last step, in the same frame as the game: the
  // clean-up's removals, a moved origin's re-boxing.
  Follow();
  // Follow is left out of the time: its comparing is the mirror's work, not Bullet's.
  const Clock::time_point start = Clock::now();
  CatchUp();
  spent_.steps += MicrosSince(start);
  const Spent spent = spent_;
  spent_ = {};
  return spent;
}

}  // namespace rollway
