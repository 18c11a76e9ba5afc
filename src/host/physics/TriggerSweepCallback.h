#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace rollway {

// Collects the user index of every object a swept body meets on its way where one side is a
// trigger, leaving out those it is known to touch already (ascending user indices). Returning
// the unchanged closest fraction keeps the sweep going past the first hit.
class TriggerSweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  TriggerSweepCallback(const btCollisionObject& self, std::span<const int> touching,
                       std::vector<int>& hits)
      : self_(self), selfIsTrigger_(!self.hasContactResponse()), touching_(touching), hits_(hits) {
    m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (other == &self_ || !ConvexResultCallback::needsCollision(proxy)) return false;
    if (!selfIsTrigger_ && other->hasContactResponse()) return false;
    return !std::ranges::binary_search(touching_, other->getUserIndex());
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    hits_.push_back(result.m_hitCollisionObject->getUserIndex());
    return m_closestHitFraction;
  }

 private:
  const btCollisionObject& self_;
  bool selfIsTrigger_;
  std::span<const int> touching_;
  std::vector<int>& hits_;
};

}  // namespace rollway
