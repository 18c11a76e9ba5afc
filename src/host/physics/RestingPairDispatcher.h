#pragma once

#include <cstdint>

#include <btBulletCollisionCommon.h>

namespace rollway {

// Bullet's dispatcher with the game's narrowphase decisions: a pair of two objects that both
// stayed where they were keeps the contacts the last search found, and the same search would
// find them again, so it is not searched. The filter keeps solids that physics does not move
// apart, so one of such a pair is a trigger: the overlaps of course pieces with the track and
// with each other cost nothing while they rest. The pairs searched are counted.
class RestingPairDispatcher final : public btCollisionDispatcher {
 public:
  using IsStill = bool (*)(const btCollisionObject& object);

  RestingPairDispatcher(btCollisionConfiguration* configuration, IsStill isStill)
      : btCollisionDispatcher(configuration), isStill_(isStill) {
    setNearCallback(&RestingPairDispatcher::NearCallback);
  }

  std::uint64_t SearchedPairs() const { return searched_; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info) {
    auto& self = static_cast<RestingPairDispatcher&>(dispatcher);
    const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(&a, &b)) return;
    if (pair.m_algorithm != nullptr && self.isStill_(a) && self.isStill_(b)) return;
    ++self.searched_;
    defaultNearCallback(pair, dispatcher, info);
  }

  IsStill isStill_;
  std::uint64_t searched_ = 0;
};

}  // namespace rollway
