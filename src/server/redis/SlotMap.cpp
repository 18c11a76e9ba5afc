/*
 * Turns a CLUSTER SLOTS reply into a table with one entry per slot, each holding an index into a
 * list of distinct nodes. FromClusterSlots checks the shape and range of what it reads before
 * storing it, and throws on a mismatch, so lookups can use the stored indexes unchecked. Slots
 * that no range covers keep -1, which MasterOf reports as null and Complete as a gap.
 */
#include "server/redis/SlotMap.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "server/redis/HashSlot.h"

namespace rollway::server {
namespace {

[[noreturn]] void Malformed(const char* what) {
  throw std::runtime_error(std::string("malformed CLUSTER SLOTS reply: ") + what);
}

long long IntegerAt(const RedisReply& array, size_t index) {
  // The bounds test comes first, so a short array is reported as malformed instead of being read
  // past its end.
  if (index >= array.elements().size() ||
      array.elements()[index].kind() != RedisReply::Kind::Integer) {
    Malformed("expected an integer");
  }
  return array.elements()[index].integer();
}

// One node entry [host, port, id, ...]; nullopt for an endpoint the node does not know ("?").
std::optional<RedisEndpoint> NodeOf(const RedisReply& entry, const RedisEndpoint& answered) {
  if (entry.elements().empty() || entry.elements()[0].kind() != RedisReply::Kind::String) {
    Malformed("expected a node entry");
  }
  std::string host = entry.elements()[0].text();
  const long long port = IntegerAt(entry, 1);
  // Checked before the port's range, so an unknown endpoint is skipped whatever integer stands in
  // its port.
  if (host == "?") return std::nullopt;
  if (port <= 0 || port > 65535) Malformed("port out of range");
  if (host.empty()) host = answered.host;
  return RedisEndpoint{std::move(host), static_cast<int>(port)};
}

}  // namespace

SlotMap::SlotMap() : masterOfSlot_(kClusterSlots, -1) {}

SlotMap SlotMap::FromClusterSlots(const RedisReply& reply, const RedisEndpoint& answered) {
  if (reply.kind() != RedisReply::Kind::Array) Malformed("expected an array");
  SlotMap map;
  for (const RedisReply& range : reply.elements()) {
    // A range is first slot, last slot, master, then any replicas, so three elements are the
    // least.
    if (range.elements().size() < 3) Malformed("expected a slot range");
    const long long first = IntegerAt(range, 0);
    const long long last = IntegerAt(range, 1);
    if (first < 0 || last < first || last >= kClusterSlots) Malformed("slot out of range");
    const auto master = NodeOf(range.elements()[2], answered);
    // With the master unknown, the range's slots stay as they were and its replicas are not
    // recorded.
    if (!master) continue;
    const int index = map.IndexOf(*master);
    map.isMaster_[index] = true;
    // The last slot is inclusive, hence the + 1: a range 0 to 5460 fills 5461 entries.
    std::fill(map.masterOfSlot_.begin() + first, map.masterOfSlot_.begin() + last + 1,
              static_cast<std::int16_t>(index));
    for (size_t r = 3; r < range.elements().size(); ++r) {
      // Called for its side effect: the replica joins the node list without being marked as a
      // master.
      if (const auto replica = NodeOf(range.elements()[r], answered)) map.IndexOf(*replica);
    }
  }
  return map;
}

const RedisEndpoint* SlotMap::MasterOf(int slot) const {
  if (slot < 0 || slot >= kClusterSlots) return nullptr;
  const int index = masterOfSlot_[slot];
  // The pointer leads into this map's own node list, so the caller must keep the map alive while
  // using it.
  return index < 0 ? nullptr : &nodes_[index];
}

std::vector<RedisEndpoint> SlotMap::Masters() const {
  std::vector<RedisEndpoint> masters;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    if (isMaster_[i]) masters.push_back(nodes_[i]);
  }
  return masters;
}

bool SlotMap::Complete() const {
  return std::none_of(masterOfSlot_.begin(), masterOfSlot_.end(), [](auto i) { return i < 0; });
}

int SlotMap::IndexOf(const RedisEndpoint& node) {
  const auto found = std::find(nodes_.begin(), nodes_.end(), node);
  if (found != nodes_.end()) return static_cast<int>(found - nodes_.begin());
  nodes_.push_back(node);
  // Grows in step with nodes_, since both are read with the same index. A node already listed
  // keeps its index and its master mark.
  isMaster_.push_back(false);
  return static_cast<int>(nodes_.size() - 1);
}

}  // namespace rollway::server
