#include "host/physics/BodySync.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "host/physics/BulletBody.h"
#include "host/physics/BulletConversions.h"
#include "host/physics/BulletWorld.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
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

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// `object` is the collider's.
bool Unchanged(const BulletBody& body, const GameObject& object, const Collider& collider,
               BodyKind kind) {
  if (body.rigid == nullptr || kind == BodyKind::Dynamic || kind != body.kind) return false;
  // The pose first, which is what changes most. Where the object's own turns do not count (a
  // spinning star, a gate a spinning bar carries), only a move or a new scale, of the object or
  // a parent, is a change; the collider's stamp tells of any change to its fields.
  const bool posed =
      body.turnsMove ? object.PoseStamp() == body.poseStamp : object.PlaceStamp() <= body.poseStamp;
  return posed && collider.SettingsStamp() == body.settingsStamp;
}

// The shape's half extents (a sphere's radius on every axis) and the radius of the largest
// sphere inside it, at `scale`.
void Measure(const Collider& collider, Vector3 scale, Vector3& dims, float& inscribed) {
  if (collider.Shape() == ColliderShape::Sphere) {
    const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    inscribed = std::max(std::abs(collider.Radius()) * largest, kMinExtent);
    dims = {inscribed, inscribed, inscribed};
    return;
  }
  dims = {std::max(std::abs(collider.Size().x * scale.x) * 0.5f, kMinExtent),
          std::max(std::abs(collider.Size().y * scale.y) * 0.5f, kMinExtent),
          std::max(std::abs(collider.Size().z * scale.z) * 0.5f, kMinExtent)};
  inscribed = std::min({dims.x, dims.y, dims.z});
}

// Bit for bit: a turn equal to another but for the sign of a zero gives another matrix.
bool SameBits(const Quaternion& a, const Quaternion& b) {
  return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

// What a full look would find of an unchanged body: neither moved nor rebuilt.
void Keep(BulletBody& body, BodyKind kind) {
  body.movedByCode = false;
  body.still = true;
  body.sweep = kind == BodyKind::Kinematic;
  if (body.sweep) body.sweepFrom = body.rigid->getWorldTransform();
}

using Objects = std::vector<std::unique_ptr<GameObject>>;

// The first of the scene's objects from `at` on whose serial is not below `serial`. The
// objects are in ascending serials and the serials asked for mostly ascend too, a few objects
// apart: the search gallops on from where the last one ended, and starts over for one below.
Objects::const_iterator SeekSerial(const Objects& objects, Objects::const_iterator at,
                                   std::uint64_t serial) {
  auto from = at != objects.begin() && (*std::prev(at))->Serial() >= serial ? objects.begin() : at;
  auto to = from;
  for (std::ptrdiff_t stride = 1; to != objects.end() && (*to)->Serial() < serial; stride *= 2) {
    from = std::next(to);
    to = objects.end() - to > stride ? to + stride : objects.end();
  }
  return std::lower_bound(from, to, serial,
                          [](const auto& object, std::uint64_t s) { return object->Serial() < s; });
}

BodyKind KindOf(const RigidBody* rigidBody) {
  return rigidBody == nullptr     ? BodyKind::Static
         : rigidBody->isKinematic ? BodyKind::Kinematic
                                  : BodyKind::Dynamic;
}

}  // namespace

BodySync::BodySync(Scene& scene, btDiscreteDynamicsWorld& world, std::function<void(int)> leaves)
    : scene_(scene), world_(world), leaves_(std::move(leaves)) {}

BodySync::~BodySync() {
  for (const auto& body : bodies_) world_.removeRigidBody(body->rigid.get());
}

BodySync::Version BodySync::Current() const {
  return {scene_.ComponentChanges(), scene_.PlayChanges(), removals_, lastId_};
}

void BodySync::Sync() {
  ++syncCount_;
  posedObject_ = nullptr;
  if (entriesAt_ == Current()) {
    for (const Entry& entry : entries_) {
      BulletBody& body = *entry.body;
      const BodyKind kind = KindOf(entry.rigidBody);
      if (Unchanged(body, *entry.object, *entry.collider, kind)) {
        Keep(body, kind);
      } else {
        Place(body, *entry.collider, entry.rigidBody, kind);
      }
    }
    Relist();
    return;
  }
  seenThisSync_ = 0;
  if (scene_.ComponentChanges() != candidatesVersion_) FindCandidates();
  entries_.clear();
  for (std::size_t i = 0; i < candidateCount_; ++i) {
    if (candidates_[i].object->InPlay()) SyncObject(candidates_[i]);
  }
  // Most full looks every body is still there: no walk to find none gone.
  if (seenThisSync_ != bodies_.size()) {
    RemoveIf([this](const BulletBody& body) { return body.seen != syncCount_; });
  }
  entriesAt_ = Current();
  Relist();
}

void BodySync::FindCandidates() {
  const auto& objects = scene_.Objects();
  auto from = objects.begin();
  if (scene_.LateJoins() == candidatesLateJoins_) {
    // Only objects made since, and the last one then, can have gained a collider.
    if (scene_.FreeCount() != candidatesFreeCount_) DropFreedCandidates();
    if (candidateCount_ > 0 && candidates_[candidateCount_ - 1].serial == newestLookedAt_) {
      --candidateCount_;
    }
    from = std::lower_bound(
        objects.begin(), objects.end(), newestLookedAt_,
        [](const auto& object, std::uint64_t serial) { return object->Serial() < serial; });
  } else {
    candidateCount_ = 0;
  }
  // The objects with a collider, in the scene's order, which the bodies' ids follow. Each slot
  // keeps its lists' room: a spawn or a clean-up allocates nothing here.
  for (; from != objects.end(); ++from) {
    GameObject& object = **from;
    if (candidateCount_ == candidates_.size()) candidates_.emplace_back();
    Candidate& candidate = candidates_[candidateCount_];
    candidate.object = &object;
    candidate.serial = object.Serial();
    candidate.rigidBody = nullptr;
    candidate.colliders.clear();
    candidate.bodiesAt = ~std::uint64_t{0};
    for (const auto& component : object.Components()) {
      if (auto* collider = ComponentCast<Collider>(component.get())) {
        candidate.colliders.push_back(collider);
      } else if (candidate.rigidBody == nullptr) {
        candidate.rigidBody = ComponentCast<RigidBody>(component.get());
      }
    }
    if (!candidate.colliders.empty()) ++candidateCount_;
  }
  candidatesVersion_ = scene_.ComponentChanges();
  candidatesLateJoins_ = scene_.LateJoins();
  candidatesFreeCount_ = scene_.FreeCount();
  newestLookedAt_ = objects.empty() ? 0 : objects.back()->Serial();
}

void BodySync::DropFreedCandidates() {
  // Both in ascending serials: one walk along the scene's objects.
  const auto& objects = scene_.Objects();
  auto at = objects.begin();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < candidateCount_; ++i) {
    const std::uint64_t serial = candidates_[i].serial;
    at = SeekSerial(objects, at, serial);
    if (at == objects.end() || (*at)->Serial() != serial) continue;
    if (kept != i) std::swap(candidates_[kept], candidates_[i]);
    ++kept;
  }
  candidateCount_ = kept;
}

void BodySync::SyncObject(Candidate& candidate) {
  RigidBody* rigidBody = candidate.rigidBody;
  if (rigidBody != nullptr && !rigidBody->Enabled()) return;
  if (candidate.bodiesAt != removals_) {
    candidate.bodies.assign(candidate.colliders.size(), nullptr);
    candidate.bodiesAt = removals_;
  }
  bool taken = false;
  for (std::size_t i = 0; i < candidate.colliders.size(); ++i) {
    Collider& collider = *candidate.colliders[i];
    if (!collider.Enabled()) continue;
    if (taken && rigidBody != nullptr) {
      if (!warnedExtraColliders_) {
        warnedExtraColliders_ = true;
        Log::Error("Physics: a rigid body takes its object's first collider only; \"" +
                   candidate.object->Name() + "\" has more");
      }
      return;
    }
    taken = true;
    BulletBody*& body = candidate.bodies[i];
    if (body == nullptr) {
      const auto found = byCollider_.find(&collider);
      body = found != byCollider_.end() ? found->second : &Create(collider);
    }
    Refresh(*body, collider, rigidBody);
    entries_.push_back({body, &collider, rigidBody, candidate.object});
  }
}

BulletBody& BodySync::Create(Collider& collider) {
  auto body = std::make_unique<BulletBody>();
  body->id = ++lastId_;
  body->collider = &collider;
  body->objectSerial = collider.Object().Serial();
  byCollider_.emplace(&collider, body.get());
  bodies_.push_back(std::move(body));
  return *bodies_.back();
}

void BodySync::Refresh(BulletBody& body, Collider& collider, RigidBody* rigidBody) {
  if (body.seen != syncCount_) {
    body.seen = syncCount_;
    ++seenThisSync_;
  }
  if (body.rigidBody != rigidBody) {
    if (body.rigidBody != nullptr) byRigidBody_.erase(body.rigidBody);
    if (rigidBody != nullptr) byRigidBody_[rigidBody] = &body;
    body.rigidBody = rigidBody;
  }
  const BodyKind kind = KindOf(rigidBody);
  if (Unchanged(body, collider.Object(), collider, kind)) {
    Keep(body, kind);
  } else {
    Place(body, collider, rigidBody, kind);
  }
}

void BodySync::Place(BulletBody& body, const Collider& collider, RigidBody* rigidBody,
                     BodyKind kind) {
  const GameObject& object = collider.Object();
  body.poseStamp = object.PoseStamp();

  // An object's colliders come one after another, and nothing moves within a sync.
  if (&object != posedObject_) {
    posed_ = object.WorldPose();
    posedObject_ = &object;
  }
  const GameObject::Pose pose = posed_;
  const Vector3 position = pose.position;
  // As Collider::WorldRotation has it.
  const Quaternion rotation = collider.KeepsWorldAxes() ? Quaternion::Identity() : pose.rotation;
  const Vector3 scale = pose.scale;

  const bool fresh = body.rigid == nullptr;
  // The collider's fields, the kind and the scale as the last look left them: so are the shape
  // and the body's settings, and only the pose can have changed (most looks: a piece in motion).
  const bool settled = !fresh && collider.SettingsStamp() == body.settingsStamp &&
                       kind == body.kind && scale == body.scale;
  body.settingsStamp = collider.SettingsStamp();
  Vector3 dims = body.dims;
  float inscribed = body.inscribed;
  if (!settled) Measure(collider, scale, dims, inscribed);

  const bool reshaped =
      !settled && (fresh || collider.Shape() != body.shapeType || dims != body.dims);
  const bool rekinded =
      !settled && (fresh || kind != body.kind || collider.IsTrigger() != body.trigger);
  std::unique_ptr<btCollisionShape> retired;  // the body holds it until rebuilt
  if (reshaped) {
    retired = std::move(body.shape);
    body.shapeType = collider.Shape();
    body.dims = dims;
    body.inscribed = inscribed;
    if (collider.Shape() == ColliderShape::Sphere) {
      body.shape = std::make_unique<btSphereShape>(dims.x);
    } else {
      auto box = std::make_unique<btBoxShape>(ToBullet(dims));
      box->setMargin(std::min(kBoxMargin, inscribed * 0.5f));
      body.shape = std::move(box);
    }
  }
  // A sphere about its own centre is the same however it is turned: a spinning star that
  // physics does not move stays where it was, and its contacts with it.
  const bool turnIsAMove = collider.Shape() != ColliderShape::Sphere || kind == BodyKind::Dynamic ||
                           collider.Center() != Vector3::Zero();
  body.turnsMove = turnIsAMove && !collider.KeepsWorldAxes();
  const bool moved = rekinded || reshaped || position != body.position ||
                     (turnIsAMove && rotation != body.rotation) || scale != body.scale ||
                     collider.Center() != body.center;
  btTransform placed = btTransform::getIdentity();
  if (moved) {
    const btVector3 origin =
        ToBullet(position + rotation.Rotate(Multiply(scale, collider.Center())));
    // Physics never turns a body that it does not move: one that code only slid keeps its basis,
    // the very matrix that this turn gave it (ground pieces leapfrog every frame).
    const bool slid = kind != BodyKind::Dynamic && !rekinded && SameBits(rotation, body.rotation);
    placed = slid ? btTransform(body.rigid->getWorldTransform().getBasis(), origin)
                  : btTransform(ToBullet(rotation), origin);
    body.position = position;
    body.rotation = rotation;
    body.scale = scale;
    body.center = collider.Center();
  }
  if (reshaped || rekinded) Rebuild(body, kind, collider.IsTrigger(), placed);

  btRigidBody& rigid = *body.rigid;
  if (!settled) {
    rigid.setFriction(collider.Friction());
    rigid.setRestitution(collider.Restitution());
  }

  body.movedByCode = moved && !fresh;
  body.still = kind != BodyKind::Dynamic && !moved;
  switch (kind) {
    case BodyKind::Static:
      body.sweep = false;
      if (moved) {
        rigid.setWorldTransform(placed);
        rigid.setInterpolationWorldTransform(placed);
        world_.updateSingleAabb(&rigid);
      }
      break;
    case BodyKind::Kinematic:
      // Bullet gives a kinematic body the velocity of its move, so it is a motion, swept.
      body.sweepFrom = rigid.getWorldTransform();
      body.sweep = !fresh;
      if (moved) {
        rigid.setWorldTransform(placed);
        if (rekinded) rigid.setInterpolationWorldTransform(placed);
      }
      break;
    case BodyKind::Dynamic: {
      if (moved) rigid.setCenterOfMassTransform(placed);  // a teleport: keeps the velocity
      const float mass = std::max(rigidBody->mass, kMinMass);
      if (mass != body.mass) SetMass(body, mass);
      rigid.setDamping(Clamp01(rigidBody->drag), Clamp01(rigidBody->angularDrag));
      const float gravity =
          rigidBody->useGravity ? BulletWorld::kGravity * rigidBody->gravityScale : 0.0f;
      rigid.setGravity(btVector3(0.0f, gravity, 0.0f));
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

void BodySync::Rebuild(BulletBody& body, BodyKind kind, bool trigger, const btTransform& placed) {
  if (body.rigid == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
    info.m_startWorldTransform = placed;
    body.rigid = std::make_unique<btRigidBody>(info);
    body.rigid->setUserIndex(body.id);
    body.rigid->setUserPointer(&body);
  } else {
    world_.removeRigidBody(body.rigid.get());
    body.rigid->setCollisionShape(body.shape.get());
  }
  btRigidBody& rigid = *body.rigid;
  int group = kDynamicGroup;
  int mask = kAllGroups;
  int kindFlag = 0;
  if (kind == BodyKind::Dynamic) {
    SetMass(body, std::max(body.rigidBody->mass, kMinMass));
  } else {
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    body.mass = 0.0f;
    rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    const bool isStatic = kind == BodyKind::Static;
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
  world_.addRigidBody(&rigid, group, mask);
  // Static solids may sleep. Bodies never do, so a static moved away from under one is noticed;
  // a sleeping static trigger would meet no other static.
  if (kind != BodyKind::Static || trigger) rigid.forceActivationState(DISABLE_DEACTIVATION);
  if (kind != body.kind || trigger != body.trigger) ++listChanges_;
  body.kind = kind;
  body.trigger = trigger;
}

void BodySync::SetMass(BulletBody& body, float mass) {
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  body.shape->calculateLocalInertia(mass, inertia);
  body.rigid->setMassProps(mass, inertia);
  body.rigid->updateInertiaTensor();
  body.mass = mass;
}

void BodySync::Restrain(float dt) {
  for (BulletBody* body : dynamic_) {
    const RigidBody& settings = *body->rigidBody;
    btRigidBody& rigid = *body->rigid;
    btVector3 velocity = rigid.getLinearVelocity() * body->drag.Over(settings.axisDrag, dt);
    const float speed = velocity.length();
    if (speed > settings.maxSpeed) velocity *= settings.maxSpeed / speed;
    const float room = settings.riseCeiling - rigid.getCenterOfMassPosition().y();
    const float pull = -rigid.getGravity().y();
    if (velocity.y() > 0.0f && pull > 0.0f && room < velocity.y() * velocity.y() / (2.0f * pull)) {
      velocity.setY(std::sqrt(2.0f * pull * std::max(room, 0.0f)));
    }
    rigid.setLinearVelocity(velocity);
    rigid.setAngularVelocity(rigid.getAngularVelocity() *
                             body->angularDrag.Over(settings.axisAngularDrag, dt));
  }
}

void BodySync::WriteBack() {
  for (BulletBody* body : dynamic_) {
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

void BodySync::Relist() {
  if (listedAt_ == listChanges_) return;
  listedAt_ = listChanges_;
  dynamic_.clear();
  moving_.clear();
  triggers_.clear();
  for (const auto& body : bodies_) {
    if (body->kind == BodyKind::Dynamic) dynamic_.push_back(body.get());
    if (body->kind != BodyKind::Static) moving_.push_back(body.get());
    if (body->trigger) triggers_.push_back(body.get());
  }
}

void BodySync::ShiftOrigin(Vector3 delta) {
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
    world_.updateSingleAabb(&rigid);
  }
}

BulletBody* BodySync::Join(RigidBody& rigidBody) {
  if (BulletBody* body = FindBody(rigidBody)) return body;
  if (!rigidBody.IsLive()) return nullptr;
  posedObject_ = nullptr;  // objects may have moved since the sync
  for (const auto& component : rigidBody.Object().Components()) {
    auto* collider = ComponentCast<Collider>(component.get());
    if (collider == nullptr || !collider->Enabled()) continue;
    const auto found = byCollider_.find(collider);
    BulletBody& body = found != byCollider_.end() ? *found->second : Create(*collider);
    Refresh(body, *collider, &rigidBody);
    Relist();
    return &body;
  }
  return nullptr;
}

void BodySync::RemoveIf(const std::function<bool(const BulletBody&)>& leaves) {
  // One pass, each body asked once: the question may cost a search.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    const BulletBody& body = *bodies_[i];
    if (!leaves(body)) {
      if (kept != i) bodies_[kept] = std::move(bodies_[i]);
      ++kept;
      continue;
    }
    // Only the pointers' values are used: the objects may be freed already.
    world_.removeRigidBody(body.rigid.get());
    byCollider_.erase(body.collider);
    if (body.rigidBody != nullptr) byRigidBody_.erase(body.rigidBody);
    if (body.kind != BodyKind::Static || body.trigger) ++listChanges_;
    leaves_(body.id);
  }
  if (kept == bodies_.size()) return;
  ++removals_;
  bodies_.resize(kept);
  Relist();
}

void BodySync::ForgetFreedObjects() {
  if (bodies_.empty() || scene_.FreeCount() == seenFreeCount_) return;
  seenFreeCount_ = scene_.FreeCount();
  // The scene's objects are in the order they were made, so in ascending serials, and the
  // bodies mostly follow them.
  const auto& objects = scene_.Objects();
  auto at = objects.begin();
  RemoveIf([&](const BulletBody& body) {
    at = SeekSerial(objects, at, body.objectSerial);
    return at == objects.end() || (*at)->Serial() != body.objectSerial;
  });
}

BulletBody* BodySync::Find(int id) const {
  const auto found = std::ranges::lower_bound(bodies_, id, {}, [](const auto& b) { return b->id; });
  return found != bodies_.end() && (*found)->id == id ? found->get() : nullptr;
}

BulletBody* BodySync::FindBody(const RigidBody& rigidBody) const {
  const auto found = byRigidBody_.find(&rigidBody);
  return found != byRigidBody_.end() ? found->second : nullptr;
}

const BulletBody* BodySync::FindBody(const Collider& collider) const {
  const auto found = byCollider_.find(&collider);
  return found != byCollider_.end() ? found->second : nullptr;
}

bool BodySync::InPlay(const BulletBody& body) const {
  return body.collider->IsLive() && (body.rigidBody == nullptr || body.rigidBody->Enabled());
}

}  // namespace rollway
