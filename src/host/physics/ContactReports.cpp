#include "host/physics/ContactReports.h"

#include <algorithm>
#include <iterator>

#include <btBulletDynamicsCommon.h>

#include "host/physics/BodySync.h"
#include "host/physics/BulletBody.h"
#include "host/physics/BulletDynamicsWorld.h"
#include "host/physics/TriggerSweepCallback.h"
#include "platform/GameObject.h"

namespace rollway {
namespace {

// The course runs along z: that axis tells most boxes apart, so it is asked first.
bool Apart(const btVector3& lowA, const btVector3& highA, const btVector3& lowB,
           const btVector3& highB) {
  return lowA.z() > highB.z() || highA.z() < lowB.z() || lowA.x() > highB.x() ||
         highA.x() < lowB.x() || lowA.y() > highB.y() || highA.y() < lowB.y();
}

}  // namespace

ContactReports::ContactReports(const BodySync& bodies, btCollisionDispatcher& dispatcher,
                               BulletDynamicsWorld& world)
    : bodies_(bodies), dispatcher_(dispatcher), world_(world) {}

void ContactReports::ForgetStaleContacts() {
  // A manifold keeps a point until the bodies drift apart sideways, so a body that passes
  // through a trigger, or that code puts through something, would stay inside it. Those start
  // afresh, and the step's collision detection fills them again.
  const int manifolds = dispatcher_.getNumManifolds();
  // The list is read once: clearing a manifold leaves it as it is.
  btPersistentManifold* const* all = dispatcher_.getInternalManifoldPointer();
  const bool speculative = world_.HasPredictive();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = all[i];
    // A speculative manifold may name a body removed since; it goes at the step's start anyway.
    if (manifold->getNumContacts() == 0 || (speculative && world_.IsPredictive(manifold))) {
      continue;
    }
    const BulletBody& a = BodyOf(*manifold->getBody0());
    const BulletBody& b = BodyOf(*manifold->getBody1());
    if (a.still && b.still) continue;  // nothing went through anything
    if (a.trigger || b.trigger || a.movedByCode || b.movedByCode) manifold->clearManifold();
  }
}

void ContactReports::Gather() {
  current_.clear();
  const auto add = [this](int a, int b, bool trigger) {
    current_.push_back(PairKey::Of(a, b, trigger));
  };
  const int manifolds = dispatcher_.getNumManifolds();
  btPersistentManifold* const* all = dispatcher_.getInternalManifoldPointer();
  const bool speculative = world_.HasPredictive();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = all[i];
    if (manifold->getNumContacts() == 0 || (speculative && world_.IsPredictive(manifold))) {
      continue;
    }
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
  if (current_ == lastFound_) {
    current_ = lastSorted_;
  } else {
    lastFound_ = current_;
    SortUnique(current_);
    lastSorted_ = current_;
  }
  // Manifolds see the bodies where the step began; a trigger crossed within the step is found
  // by sweeping each moving body from there to where it ended. What the manifolds already
  // report touching needs no sweep: the clean-up zone rests on the track all along.
  for (const BulletBody* body : bodies_.Moving()) {
    if (!body->sweep) continue;
    const btTransform& to = body->rigid->getWorldTransform();
    if (to.getOrigin() == body->sweepFrom.getOrigin()) continue;
    // Swept at the end's orientation: casting a spinning ball's turn slows the cast to a crawl,
    // and a sphere is the same either way (a box nearly so over one step).
    const btTransform from(to.getBasis(), body->sweepFrom.getOrigin());
    ListNear(*body, from, to);
    // Most steps nothing is near the way: what it touches is listed only when something is.
    if (nearScratch_.empty()) continue;
    // The pairs are in order of their lower id: those where the body's is the lower lie together,
    // and only those before them can have it as the higher.
    touchScratch_.clear();
    const auto lower = std::ranges::lower_bound(current_, PairKey::Of(body->id, body->id, false));
    for (auto pair = current_.begin(); pair != lower; ++pair) {
      if (pair->Trigger() && pair->Second() == body->id) touchScratch_.push_back(pair->First());
    }
    for (auto pair = lower; pair != current_.end() && pair->First() == body->id; ++pair) {
      if (pair->Trigger()) touchScratch_.push_back(pair->Second());
    }
    std::ranges::sort(touchScratch_);
    hitScratch_.clear();
    TriggerSweepCallback callback(*body->rigid, touchScratch_, hitScratch_);
    if (std::ranges::none_of(nearScratch_, [&callback](btBroadphaseProxy* p) {
          return callback.needsCollision(p);
        })) {
      continue;
    }
    world_.convexSweepTest(static_cast<const btConvexShape*>(body->shape.get()), from, to,
                           callback);
    if (hitScratch_.empty()) continue;
    for (int other : hitScratch_) add(body->id, other, true);
    SortUnique(current_);
  }
}

void ContactReports::SortUnique(std::vector<PairKey>& pairs) {
  std::ranges::sort(pairs);
  const auto [first, last] = std::ranges::unique(pairs);
  pairs.erase(first, last);
}

void ContactReports::ListNear(const BulletBody& body, const btTransform& from,
                              const btTransform& to) {
  // Whatever the sweep finds, its shape touches on the way: within the box around the whole
  // way. Bodies that physics does not move were boxed this step where they stand, with the
  // world's room to spare; one that physics moved is boxed here as it now stands.
  btVector3 low;
  btVector3 high;
  body.shape->getAabb(to, low, high);
  const btVector3 back = from.getOrigin() - to.getOrigin();
  low.setMin(low + back);
  high.setMax(high + back);
  const btVector3 spare(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
  nearScratch_.clear();
  const auto consider = [&](const BulletBody& other) {
    if (&other == &body) return;
    btBroadphaseProxy* proxy = other.rigid->getBroadphaseHandle();
    if (proxy == nullptr) return;  // not in the world, nothing to meet
    if (other.kind == BodyKind::Dynamic) {
      btVector3 otherLow;
      btVector3 otherHigh;
      other.shape->getAabb(other.rigid->getWorldTransform(), otherLow, otherHigh);
      if (Apart(low, high, otherLow - spare, otherHigh + spare)) return;
    } else if (Apart(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) {
      return;
    }
    nearScratch_.push_back(proxy);
  };
  // One side is a trigger, as the sweep takes them.
  if (body.trigger) {
    for (const auto& other : bodies_.All()) consider(*other);
  } else {
    for (const BulletBody* other : bodies_.Triggers()) consider(*other);
  }
}

void ContactReports::Dispatch() {
  if (current_ == previous_) return;  // most steps: nothing began or ended
  endedScratch_.clear();
  beganScratch_.clear();
  std::ranges::set_difference(previous_, current_, std::back_inserter(endedScratch_));
  std::ranges::set_difference(current_, previous_, std::back_inserter(beganScratch_));
  previous_.swap(current_);
  // Ends first: a ball that leaves one piece of ground for the next stays grounded.
  for (const PairKey& pair : endedScratch_) Deliver(pair, Report::End);
  for (const PairKey& pair : beganScratch_) {
    if (Deliver(pair, Report::Begin)) continue;
    // Nobody heard of it: if both sides are still in play next step, it begins then.
    const auto found = std::ranges::lower_bound(previous_, pair);
    if (found != previous_.end() && *found == pair) previous_.erase(found);
  }
}

void ContactReports::Forget(int id) {
  std::erase_if(previous_, [id](const PairKey& p) { return p.First() == id || p.Second() == id; });
}

bool ContactReports::Deliver(const PairKey& pair, Report report) {
  const BulletBody* a = bodies_.Find(pair.First());
  const BulletBody* b = bodies_.Find(pair.Second());
  if (a == nullptr || b == nullptr || !bodies_.InPlay(*a) || !bodies_.InPlay(*b)) return false;
  DeliverTo(pair.First(), pair.Second(), pair.Trigger(), report);
  DeliverTo(pair.Second(), pair.First(), pair.Trigger(), report);
  return true;
}

void ContactReports::DeliverTo(int selfId, int otherId, bool trigger, Report report) {
  const BulletBody* self = bodies_.Find(selfId);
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
    self = bodies_.Find(selfId);
    const BulletBody* other = bodies_.Find(otherId);
    if (self == nullptr || other == nullptr || !bodies_.InPlay(*self) || !bodies_.InPlay(*other)) {
      return;
    }
    Component& component = *object.Components()[i];
    if (!component.IsLive()) continue;
    Collider& otherCollider = *other->collider;
    const Contact contact{&otherCollider, &otherCollider.Object(), otherCollider.IsTrigger()};
    if (trigger) {
      report == Report::Begin ? component.OnTriggerEnter(contact)
                              : component.OnTriggerExit(contact);
    } else {
      report == Report::Begin ? component.OnContactBegin(contact) : component.OnContactEnd(contact);
    }
  }
}

}  // namespace rollway
