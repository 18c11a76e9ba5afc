#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

class btBroadphaseProxy;
class btCollisionDispatcher;
class btTransform;

namespace rollway {

class BodySync;
struct BulletBody;
class BulletDynamicsWorld;

// Contact begin/end and trigger enter/exit, from the difference of touching pairs between steps.
// The rules of the body kept here:
// - A solid pair touches at a contact point within kContactDistance (at 0 a resting contact
//   flickers); a pair with a trigger at a point at distance 0 or less.
// - A body that is out of play reports nothing, and hears nothing, even in the middle of a
//   report: any hook may take either side out of play.
// - A trigger crossed within one step still enters and exits: moving bodies are swept.
// - Pairs are keyed by the bodies' ids, never by pointer, so reports come in the same order in
//   every run; within a step all ends come before all begins.
// - A begin while either side is out of play is not remembered: it begins on the next step that
//   finds both in play and still touching.
class ContactReports {
 public:
  static constexpr float kContactDistance = 0.01f;

  ContactReports(const BodySync& bodies, btCollisionDispatcher& dispatcher,
                 BulletDynamicsWorld& world);

  // Before the step: manifolds whose points cannot be trusted any more are emptied.
  void ForgetStaleContacts();
  // After the step: this step's touching pairs, then their differences reported.
  void Gather();
  void Dispatch();
  // The body with this id has left: its pairs end without a report.
  void Forget(int id);

 private:
  // Two bodies' ids, the lower first, and whether either is a trigger, in one word that orders
  // pairs by those in turn (ids are never negative).
  struct PairKey {
    std::uint64_t bits = 0;
    static PairKey Of(int a, int b, bool trigger) {
      const auto low = static_cast<std::uint64_t>(std::min(a, b));
      const auto high = static_cast<std::uint64_t>(std::max(a, b));
      return {low << 32 | high << 1 | (trigger ? 1u : 0u)};
    }
    int First() const { return static_cast<int>(bits >> 32); }
    int Second() const { return static_cast<int>((bits >> 1) & 0x7fffffffu); }
    bool Trigger() const { return (bits & 1u) != 0; }
    auto operator<=>(const PairKey&) const = default;
  };
  enum class Report : std::uint8_t { Begin, End };

  // Into nearScratch_: the proxies of the bodies that sweeping `body` from `from` to `to` could
  // meet, one side a trigger; whatever the sweep finds is among them.
  void ListNear(const BulletBody& body, const btTransform& from, const btTransform& to);
  static void SortUnique(std::vector<PairKey>& pairs);
  bool Deliver(const PairKey& pair, Report report);
  void DeliverTo(int selfId, int otherId, bool trigger, Report report);

  const BodySync& bodies_;
  btCollisionDispatcher& dispatcher_;
  BulletDynamicsWorld& world_;
  std::vector<PairKey> previous_;  // sorted
  std::vector<PairKey> current_;
  // The manifolds' pairs of the last step that had to sort them, as found and sorted: the
  // manifolds mostly list the same pairs in the same order from step to step.
  std::vector<PairKey> lastFound_;
  std::vector<PairKey> lastSorted_;
  // This step's differences; a report cannot start another step, so one pair serves.
  std::vector<PairKey> endedScratch_;
  std::vector<PairKey> beganScratch_;
  std::vector<int> hitScratch_;
  std::vector<int> touchScratch_;
  std::vector<btBroadphaseProxy*> nearScratch_;
  std::vector<std::size_t> listenerScratch_;
};

}  // namespace rollway
