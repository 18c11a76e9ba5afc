#include "host/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "host/physics/BulletDynamicsWorld.h"
#include "host/physics/TriggerSweepCallback.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Quaternion.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

// Collision filter groups. Solids that physics does not move never need each other; every
// other pairing is wanted, and a static trigger meets static and kinematic colliders too.
constexpr int kDynamicGroup = 1;  // solid or trigger
constexpr int kStaticSolidGroup = 2;
constexpr int kKinematicSolidGroup = 4;
constexpr int kTriggerGroup = 8;  // static or kinematic
constexpr int kAllGroups = kDynamicGroup | kStaticSolidGroup | kKinematicSolidGroup | kTriggerGroup;

// Below this a shape degenerates; Bullet wants some volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kMinMass = 1e-3f;
// Bullet's default box margin, made smaller for thinner boxes: the margin lies inside the box.
constexpr float kBoxMargin = 0.04f;
// Continuous collision starts when a step moves a body by more than this share of the largest
// sphere inside it; the swept sphere is a little smaller than that sphere, so that it does not
// catch the surfaces the body rests on.
constexpr float kCcdThresholdShare = 0.5f;
constexpr float kCcdSphereShare = 0.9f;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }

btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

struct BulletWorld::Body {
  int id = 0;
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // none: static
  std::uint64_t objectSerial = 0;  // the object may be freed: never reached through a pointer
  Kind kind = Kind::Static;
  bool trigger = false;

  ColliderShape shapeType = ColliderShape::Box;
  Vector3 dims;            // box half extents; a sphere's radius on every axis
  float inscribed = 0.0f;  // radius of the largest sphere inside the shape
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  float mass = 0.0f;

  // The object's transform as last placed or written back: a difference means code moved it.
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  Vector3 center;

  btVector3 pendingForce{0.0f, 0.0f, 0.0f};
  btTransform sweepFrom = btTransform::getIdentity();
  bool sweep = false;
  bool movedByCode = false;  // in this step's sync
  // Neither moved by physics nor by code, nor new, in this step's sync: its contacts with another
  // still body are the ones last found.
  bool still = false;
  std::uint64_t seen = 0;
};

BulletWorld::BulletWorld(Scene& scene)
    : scene_(scene),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BulletDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                   solver_.get(), configuration_.get())) {
  // By default a sphere meets a box through the general convex test, whose error grows with the
  // box: a ball on a long stretch of ground jitters and even bounces. Closest point on the box
  // in its own frame instead.
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           boxSphere_.get());
  dispatcher_->setNearCallback(&BulletWorld::NearCallback);
  world_->setGravity(btVector3(0.0f, kGravity, 0.0f));
  // Overlaps are undone by position alone: pushing them apart by velocity makes a ball that
  // hits a wall bounce off it, at any restitution.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // Static solids sleep and are re-boxed only when moved; everything awake is re-boxed anyway.
  world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  for (const auto& body : bodies_) world_->removeRigidBody(body->rigid.get());
}

const btCollisionWorld& BulletWorld::Native() const { return *world_; }

void BulletWorld::Step(float dt) {
  Sync();
  ForgetStaleContacts();
  world_->stepSimulation(dt, 0);
  WriteBack();
  Gather();
  Dispatch();
}

void BulletWorld::Sync() {
  ++syncCount_;
  if (scene_.ComponentChanges() != candidatesVersion_) {
    // The objects with a collider, in the scene's order, which the bodies' ids follow.
    candidatesVersion_ = scene_.ComponentChanges();
    candidates_.clear();
    for (const auto& object : scene_.Objects()) {
      const auto& components = object->Components();
      if (std::ranges::any_of(components,
                              [](const auto& c) { return ComponentCast<Collider>(c.get()); })) {
        candidates_.push_back(object.get());
      }
    }
  }
  for (GameObject* object : candidates_) {
    if (object->InPlay()) SyncObject(*object);
  }
  RemoveIf([this](const Body& body) { return body.seen != syncCount_; });
}

void BulletWorld::SyncObject(GameObject& object) {
  colliderScratch_.clear();
  RigidBody* rigidBody = nullptr;
  for (const auto& component : object.Components()) {
    if (auto* collider = ComponentCast<Collider>(component.get())) {
      if (collider->Enabled()) colliderScratch_.push_back(collider);
    } else if (rigidBody == nullptr) {
      rigidBody = ComponentCast<RigidBody>(component.get());
    }
  }
  if (colliderScratch_.empty()) return;
  if (rigidBody != nullptr) {
    if (!rigidBody->Enabled()) return;
    if (colliderScratch_.size() > 1 && !warnedExtraColliders_) {
      warnedExtraColliders_ = true;
      Log::Error("Physics: a rigid body takes its object's first collider only; \"" +
                 object.Name() + "\" has more");
    }
    colliderScratch_.resize(1);
  }
  for (Collider* collider : colliderScratch_) {
    const auto found = byCollider_.find(collider);
    Refresh(found != byCollider_.end() ? *found->second : Create(*collider), *collider, rigidBody);
  }
}

BulletWorld::Body& BulletWorld::Create(Collider& collider) {
  auto body = std::make_unique<Body>();
  body->id = ++lastId_;
  body->collider = &collider;
  body->objectSerial = collider.Object().Serial();
  byCollider_.emplace(&collider, body.get());
  bodies_.push_back(std::move(body));
  return *bodies_.back();
}

void BulletWorld::Refresh(Body& body, Collider& collider, RigidBody* rigidBody) {
  body.seen = syncCount_;
  if (body.rigidBody != rigidBody) {
    if (body.rigidBody != nullptr) byRigidBody_.erase(body.rigidBody);
    if (rigidBody != nullptr) byRigidBody_[rigidBody] = &body;
    body.rigidBody = rigidBody;
  }
  const Kind kind = rigidBody == nullptr     ? Kind::Static
                    : rigidBody->isKinematic ? Kind::Kinematic
                                             : Kind::Dynamic;

  const GameObject::Pose pose = collider.Object().WorldPose();
  const Vector3 position = pose.position;
  // As Collider::WorldRotation has it.
  const Quaternion rotation = collider.keepsWorldAxes ? Quaternion::Identity() : pose.rotation;
  const Vector3 scale = pose.scale;

  Vector3 dims;
  float inscribed = 0.0f;
  if (collider.shape == ColliderShape::Sphere) {
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    inscribed = std::max(std::abs(collider.radius) * largest, kMinExtent);
    dims = {inscribed, inscribed, inscribed};
  } else {
    dims = {std::max(std::abs(collider.size.x * scale.x) * 0.5f, kMinExtent),
            std::max(std::abs(collider.size.y * scale.y) * 0.5f, kMinExtent),
            std::max(std::abs(collider.size.z * scale.z) * 0.5f, kMinExtent)};
    inscribed = std::min({dims.x, dims.y, dims.z});
  }

  const bool fresh = body.rigid == nullptr;
  const bool reshaped = fresh || collider.shape != body.shapeType || dims != body.dims;
  const bool rekinded = fresh || kind != body.kind || collider.isTrigger != body.trigger;
  std::unique_ptr<btCollisionShape> retired;  // the body holds it until rebuilt
  if (reshaped) {
    retired = std::move(body.shape);
    body.shapeType = collider.shape;
    body.dims = dims;
    body.inscribed = inscribed;
    if (collider.shape == ColliderShape::Sphere) {
      body.shape = std::make_unique<btSphereShape>(dims.x);
    } else {
      auto box = std::make_unique<btBoxShape>(ToBullet(dims));
      box->setMargin(std::min(kBoxMargin, inscribed * 0.5f));
      body.shape = std::move(box);
    }
  }
  // A sphere about its own centre is the same however it is turned: a spinning star that
  // physics does not move stays where it was, and its contacts with it.
  const bool turnIsAMove = collider.shape != ColliderShape::Sphere || kind == Kind::Dynamic ||
                           collider.center != Vector3::Zero();
  const bool moved = rekinded || reshaped || position != body.position ||
                     (turnIsAMove && rotation != body.rotation) || scale != body.scale ||
                     collider.center != body.center;
  btTransform placed = btTransform::getIdentity();
  if (moved) {
    placed = btTransform(ToBullet(rotation),
                         ToBullet(position + rotation.Rotate(Multiply(scale, collider.center))));
    body.position = position;
    body.rotation = rotation;
    body.scale = scale;
    body.center = collider.center;
  }
  if (reshaped || rekinded) Rebuild(body, kind, collider.isTrigger, placed);

  btRigidBody& rigid = *body.rigid;
  rigid.setFriction(collider.friction);
  rigid.setRestitution(collider.restitution);

  body.movedByCode = moved && !fresh;
  body.still = kind != Kind::Dynamic && !moved;
  switch (kind) {
    case Kind::Static:
      body.sweep = false;
      if (moved) {
        rigid.setWorldTransform(placed);
        rigid.setInterpolationWorldTransform(placed);
        world_->updateSingleAabb(&rigid);
      }
      break;
    case Kind::Kinematic:
      // Bullet gives a kinematic body the velocity of its move, so it is a motion, swept.
      body.sweepFrom = rigid.getWorldTransform();
      body.sweep = !fresh;
      if (moved) {
        rigid.setWorldTransform(placed);
        if (rekinded) rigid.setInterpolationWorldTransform(placed);
      }
      break;
    case Kind::Dynamic: {
      if (moved) rigid.setCenterOfMassTransform(placed);  // a teleport: keeps the velocity
      const float mass = std::max(rigidBody->mass, kMinMass);
      if (mass != body.mass) SetMass(body, mass);
      rigid.setDamping(Clamp01(rigidBody->drag), Clamp01(rigidBody->angularDrag));
      rigid.setGravity(rigidBody->useGravity ? btVector3(0.0f, kGravity, 0.0f)
                                             : btVector3(0.0f, 0.0f, 0.0f));
      const bool ccd = rigidBody->continuousCollision;
      rigid.setCcdMotionThreshold(ccd ? body.inscribed * kCcdThresholdShare : 0.0f);
      rigid.setCcdSweptSphereRadius(ccd ? body.inscribed * kCcdSphereShare : 0.0f);
      if (!body.pendingForce.isZero()) {
        rigid.applyCentralForce(body.pendingForce);
        body.pendingForce.setZero();
      }
      body.sweepFrom = rigid.getWorldTransform();
      body.sweep = true;
      break;
    }
  }
}

void BulletWorld::Rebuild(Body& body, Kind kind, bool trigger, const btTransform& placed) {
  if (body.rigid == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
    info.m_startWorldTransform = placed;
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserIndex(body.id);
    body.rigid->setUserPointer(&body);
  } else {
    world_->removeRigidBody(body.rigid.get());
    body.rigid->setCollisionShape(body.shape.get());
  }
  btRigidBody& rigid = *body.rigid;
  int group = kDynamicGroup;
  int mask = kAllGroups;
  int kindFlag = 0;
  if (kind == Kind::Dynamic) {
    SetMass(body, std::max(body.rigidBody->mass, kMinMass));
  } else {
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body.mass = 0.0f;
    rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    const bool isStatic = kind == Kind::Static;
    kindFlag =
        isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    group = trigger ? kTriggerGroup : isStatic ? kStaticSolidGroup : kKinematicSolidGroup;
    mask = trigger ? kAllGroups : kDynamicGroup | kTriggerGroup;
  }
  const int cleared = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                    btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
  rigid.setCollisionFlags(cleared | kindFlag |
                          (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  world_->addRigidBody(&rigid, group, mask);
  // Static solids may sleep. Bodies never do, so a static moved away from under one is noticed;
  // a sleeping static trigger would meet no other static.
  if (kind != Kind::Static || trigger) rigid.forceActivationState(DISABLE_DEACTIVATION);
  body.kind = kind;
  body.trigger = trigger;
}

void BulletWorld::ShiftOrigin(Vector3 delta) {
  const btVector3 d = ToBullet(delta);
  const auto shifted = [&d](btTransform transform) {
    transform.setOrigin(transform.getOrigin() + d);
    return transform;
  };
  for (const auto& body : bodies_) {
    btRigidBody& rigid = *body->rigid;
    rigid.setWorldTransform(shifted(rigid.getWorldTransform()));
    rigid.setInterpolationWorldTransform(shifted(rigid.getInterpolationWorldTransform()));
    body->sweepFrom = shifted(body->sweepFrom);
    // Its object has moved by as much: the next sync sees only what code moved since the last.
    body->position += delta;
    world_->updateSingleAabb(&rigid);
  }
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      btManifoldPoint& point = manifold.getContactPoint(p);
      point.m_positionWorldOnA += d;
      point.m_positionWorldOnB += d;
    }
  }
}

void BulletWorld::SetMass(Body& body, float mass) {
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  body.shape->calculateLocalInertia(mass, inertia);
  body.rigid->setMassProps(mass, inertia);
  body.rigid->updateInertiaTensor();
  body.mass = mass;
}

BulletWorld::Body* BulletWorld::Join(RigidBody& rigidBody) {
  if (Body* body = FindBody(rigidBody)) return body;
  if (!rigidBody.IsLive()) return nullptr;
  for (const auto& component : rigidBody.Object().Components()) {
    auto* collider = ComponentCast<Collider>(component.get());
    if (collider == nullptr || !collider->Enabled()) continue;
    const auto found = byCollider_.find(collider);
    Body& body = found != byCollider_.end() ? *found->second : Create(*collider);
    Refresh(body, *collider, &rigidBody);
    return &body;
  }
  return nullptr;
}

void BulletWorld::RemoveIf(const std::function<bool(const Body&)>& leaves) {
  bool any = false;
  for (const auto& body : bodies_) {
    if (!leaves(*body)) continue;
    any = true;
    // Only the pointers' values are used: the objects may be freed already.
    world_->removeRigidBody(body->rigid.get());
    byCollider_.erase(body->collider);
    if (body->rigidBody != nullptr) byRigidBody_.erase(body->rigidBody);
    const int id = body->id;
    std::erase_if(previous_, [id](const PairKey& p) { return p.first == id || p.second == id; });
  }
  if (any) std::erase_if(bodies_, [&](const std::unique_ptr<Body>& body) { return leaves(*body); });
}

void BulletWorld::ForgetFreedObjects() {
  if (bodies_.empty() || scene_.FreeCount() == seenFreeCount_) return;
  seenFreeCount_ = scene_.FreeCount();
  // The scene's objects are in the order they were made, so in ascending serials.
  const auto& objects = scene_.Objects();
  RemoveIf([&objects](const Body& body) {
    const auto found = std::ranges::lower_bound(
        objects, body.objectSerial, {}, [](const auto& object) { return object->Serial(); });
    return found == objects.end() || (*found)->Serial() != body.objectSerial;
  });
}

bool BulletWorld::IsStill(const btCollisionObject& object) {
  return static_cast<const Body*>(object.getUserPointer())->still;
}

void BulletWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                               const btDispatcherInfo& info) {
  // Two bodies that stayed where they were have the contacts the last search found for them,
  // and the same search would find them again. The filter keeps solids that physics does not
  // move apart, so one of the two is a trigger: the overlaps of course pieces with the track and
  // with each other cost nothing while they rest.
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (pair.m_algorithm != nullptr && IsStill(a) && IsStill(b) &&
      dispatcher.needsCollision(&a, &b)) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void BulletWorld::ForgetStaleContacts() {
  // A manifold keeps a point until the bodies drift apart sideways, so a body that passes
  // through a trigger, or that code puts through something, would stay inside it. Those start
  // afresh, and the step's collision detection fills them again.
  const auto movedByCode = [](const btCollisionObject* object) {
    return static_cast<const Body*>(object->getUserPointer())->movedByCode;
  };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    // A speculative manifold may name a body removed since; it goes at the step's start anyway.
    if (manifold->getNumContacts() == 0 || world_->IsPredictive(manifold)) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (IsStill(*a) && IsStill(*b)) continue;  // nothing went through anything
    if (!a->hasContactResponse() || !b->hasContactResponse() || movedByCode(a) || movedByCode(b)) {
      manifold->clearManifold();
    }
  }
}

void BulletWorld::WriteBack() {
  for (const auto& body : bodies_) {
    if (body->kind != Kind::Dynamic) continue;
    const btTransform& transform = body->rigid->getWorldTransform();
    const Quaternion rotation = FromBullet(transform.getRotation());
    GameObject& object = body->collider->Object();
    object.SetPosition(FromBullet(transform.getOrigin()) -
                       rotation.Rotate(Multiply(body->scale, body->center)));
    object.SetRotation(rotation);
    body->position = object.Position();
    body->rotation = object.Rotation();
  }
}

void BulletWorld::Gather() {
  current_.clear();
  const auto add = [this](int a, int b, bool trigger) {
    current_.push_back({std::min(a, b), std::max(a, b), trigger});
  };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0 || world_->IsPredictive(manifold)) continue;
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    const btScalar limit = trigger ? 0.0f : kContactDistance;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      if (manifold->getContactPoint(p).getDistance() <= limit) {
        add(a->getUserIndex(), b->getUserIndex(), trigger);
        break;
      }
    }
  }
  // Manifolds see the bodies where the step began; a trigger crossed within the step is found
  // by sweeping each moving body from there to where it ended. What the manifolds already
  // report touching needs no sweep: the clean-up zone rests on the track all along.
  std::ranges::sort(current_);
  for (const auto& body : bodies_) {
    if (!body->sweep) continue;
    const btTransform& to = body->rigid->getWorldTransform();
    if (to.getOrigin() == body->sweepFrom.getOrigin()) continue;
    // Swept at the end's orientation: casting a spinning ball's turn slows the cast to a crawl,
    // and a sphere is the same either way (a box nearly so over one step).
    const btTransform from(to.getBasis(), body->sweepFrom.getOrigin());
    touchScratch_.clear();
    for (const PairKey& pair : current_) {
      if (!pair.trigger) continue;
      if (pair.first == body->id) touchScratch_.push_back(pair.second);
      if (pair.second == body->id) touchScratch_.push_back(pair.first);
    }
    std::ranges::sort(touchScratch_);
    hitScratch_.clear();
    TriggerSweepCallback callback(*body->rigid, touchScratch_, hitScratch_);
    world_->convexSweepTest(static_cast<const btConvexShape*>(body->shape.get()), from, to,
                            callback);
    for (int other : hitScratch_) add(body->id, other, true);
  }
  std::ranges::sort(current_);
  const auto [first, last] = std::ranges::unique(current_);
  current_.erase(first, last);
}

void BulletWorld::Dispatch() {
  std::vector<PairKey> ended;
  std::vector<PairKey> began;
  std::ranges::set_difference(previous_, current_, std::back_inserter(ended));
  std::ranges::set_difference(current_, previous_, std::back_inserter(began));
  previous_.swap(current_);
  if (ended.empty() && began.empty()) return;
  // Ends first: a ball that leaves one piece of ground for the next stays grounded.
  for (const PairKey& pair : ended) Deliver(pair, Report::End);
  for (const PairKey& pair : began) {
    if (Deliver(pair, Report::Begin)) continue;
    // Nobody heard of it: if both sides are still in play next step, it begins then.
    const auto found = std::ranges::lower_bound(previous_, pair);
    if (found != previous_.end() && *found == pair) previous_.erase(found);
  }
}

bool BulletWorld::Deliver(const PairKey& pair, Report report) {
  const Body* a = Find(pair.first);
  const Body* b = Find(pair.second);
  if (a == nullptr || b == nullptr || !InPlay(*a) || !InPlay(*b)) return false;
  DeliverTo(pair.first, pair.second, pair.trigger, report);
  DeliverTo(pair.second, pair.first, pair.trigger, report);
  return true;
}

void BulletWorld::DeliverTo(int selfId, int otherId, bool trigger, Report report) {
  const Body* self = Find(selfId);
  if (self == nullptr) return;
  GameObject& object = self->collider->Object();
  const HostHook hook = trigger ? (report == Report::Begin ? kTriggerEnterHook : kTriggerExitHook)
                                : (report == Report::Begin ? kContactBeginHook : kContactEndHook);
  // Those whose class has the hook, picked before any runs; components added by a hook hear
  // from the next report on.
  listenerScratch_.clear();
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    if ((object.Components()[i]->Type().hooks & hook) != 0) listenerScratch_.push_back(i);
  }
  for (std::size_t i : listenerScratch_) {
    // Any hook may destroy or deactivate either side, or even free bodies by loading a scene.
    self = Find(selfId);
    const Body* other = Find(otherId);
    if (self == nullptr || other == nullptr || !InPlay(*self) || !InPlay(*other)) return;
    Component& component = *object.Components()[i];
    if (!component.IsLive()) continue;
    Collider& otherCollider = *other->collider;
    const Contact contact{&otherCollider, &otherCollider.Object(), otherCollider.isTrigger};
    if (trigger) {
      report == Report::Begin ? component.OnTriggerEnter(contact)
                              : component.OnTriggerExit(contact);
    } else {
      report == Report::Begin ? component.OnContactBegin(contact) : component.OnContactEnd(contact);
    }
  }
}

BulletWorld::Body* BulletWorld::Find(int id) const {
  const auto found = std::ranges::lower_bound(bodies_, id, {}, [](const auto& b) { return b->id; });
  return found != bodies_.end() && (*found)->id == id ? found->get() : nullptr;
}

BulletWorld::Body* BulletWorld::FindBody(const RigidBody& rigidBody) const {
  const auto found = byRigidBody_.find(&rigidBody);
  return found != byRigidBody_.end() ? found->second : nullptr;
}

bool BulletWorld::InPlay(const Body& body) const {
  return body.collider->IsLive() && (body.rigidBody == nullptr || body.rigidBody->Enabled());
}

void BulletWorld::AddForce(RigidBody& body, Vector3 force) {
  Body* found = Join(body);
  if (found != nullptr && found->kind == Kind::Dynamic) found->pendingForce += ToBullet(force);
}

Vector3 BulletWorld::Velocity(const RigidBody& body) const {
  const Body* found = FindBody(body);
  return found != nullptr ? FromBullet(found->rigid->getLinearVelocity()) : Vector3::Zero();
}

void BulletWorld::SetVelocity(RigidBody& body, Vector3 velocity) {
  if (Body* found = Join(body)) found->rigid->setLinearVelocity(ToBullet(velocity));
}

Vector3 BulletWorld::AngularVelocity(const RigidBody& body) const {
  const Body* found = FindBody(body);
  return found != nullptr ? FromBullet(found->rigid->getAngularVelocity()) : Vector3::Zero();
}

void BulletWorld::SetAngularVelocity(RigidBody& body, Vector3 velocity) {
  if (Body* found = Join(body)) found->rigid->setAngularVelocity(ToBullet(velocity));
}

std::optional<Bounds> BulletWorld::BodyBounds(const Collider& collider) const {
  const auto found = byCollider_.find(&collider);
  if (found == byCollider_.end()) return std::nullopt;
  const Body& body = *found->second;
  btVector3 min;
  btVector3 max;
  body.shape->getAabb(body.rigid->getWorldTransform(), min, max);
  return Bounds{FromBullet((min + max) * 0.5f), FromBullet((max - min) * 0.5f)};
}

}  // namespace rollway
