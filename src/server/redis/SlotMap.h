#pragma once

#include <cstdint>
#include <vector>

#include "server/redis/RedisReply.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {

// Which master serves each of the cluster's slots, as one node's CLUSTER SLOTS tells it.
class SlotMap {
 public:
  SlotMap();
  // `answered` is the node that gave the reply: an entry with an empty host means that node's.
  // Throws std::runtime_error when the reply is not a CLUSTER SLOTS answer.
  static SlotMap FromClusterSlots(const RedisReply& reply, const RedisEndpoint& answered);

  // nullptr when no master serves the slot.
  const RedisEndpoint* MasterOf(int slot) const;
  // Every node named, masters and replicas, each once, in the order first named.
  const std::vector<RedisEndpoint>& Nodes() const { return nodes_; }
  std::vector<RedisEndpoint> Masters() const;
  // Every slot has a master.
  bool Complete() const;

 private:
  int IndexOf(const RedisEndpoint& node);

  std::vector<RedisEndpoint> nodes_;
  std::vector<bool> isMaster_;
  std::vector<std::int16_t> masterOfSlot_;  // an index into nodes_, -1 for none
};

}  // namespace rollway::server
