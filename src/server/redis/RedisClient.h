#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/redis/RedisBatch.h"
#include "server/redis/RedisReply.h"

namespace rollway::server {

// The server's way to Redis, for one node or a cluster. Safe to call from any number of threads.
class RedisClient {
 public:
  virtual ~RedisClient() = default;

  // Runs `commands` in order, pipelined on one connection to the node that owns `slotKey`'s slot
  // (every key in them shares its hash tag), and answers one reply per command; a command Redis
  // refuses answers an Error reply. With replicaAcks > 0 it appends WAIT replicaAcks 100 and
  // throws RedisUnavailable when fewer replicas acknowledged. Throws RedisUnavailable when the
  // node cannot be reached.
  virtual std::vector<RedisReply> Run(std::string_view slotKey,
                                      const std::vector<std::vector<std::string>>& commands,
                                      int replicaAcks = 0) = 0;
  // Runs every batch as Run would and answers one reply list per batch, in order. Batches whose
  // slots live on one node may share a round trip; this one runs them one after the other.
  virtual std::vector<std::vector<RedisReply>> RunBatches(const std::vector<RedisBatch>& batches,
                                                          int replicaAcks = 0);
  // PING reaches every master.
  virtual bool Healthy() = 0;
};

}  // namespace rollway::server
