#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/redis/ConnectionPool.h"
#include "server/redis/RedisClient.h"
#include "server/redis/RedisUrl.h"
#include "server/redis/SlotMap.h"

namespace rollway::server {

// A Redis Cluster through hiredis, which speaks none: each call goes to the master of its key's
// slot, as the slot map learnt from CLUSTER SLOTS says; MOVED sends it on and learns the map
// again, ASK sends the redirected commands on after ASKING and keeps the map, and TRYAGAIN,
// CLUSTERDOWN and an unreachable node are tried again a few times over a short while (a
// failover in progress) before the call gives up with RedisUnavailable.
class ClusterRedis final : public RedisClient {
 public:
  // The seeds are where the map is first asked for; the map is learnt on the first call.
  explicit ClusterRedis(std::vector<RedisEndpoint> seeds);

  std::vector<RedisReply> Run(std::string_view slotKey,
                              const std::vector<std::vector<std::string>>& commands,
                              int replicaAcks = 0) override;
  // The batches of each node share one pipeline, and the nodes work at once.
  std::vector<std::vector<RedisReply>> RunBatches(const std::vector<RedisBatch>& batches,
                                                  int replicaAcks = 0) override;
  bool Healthy() override;

 private:
  std::shared_ptr<const SlotMap> CurrentMap();
  // Learns the map again unless another thread did since `seen` was current; asks `first`
  // first (the node a MOVED named), then the nodes of the map, then the seeds.
  std::shared_ptr<const SlotMap> Refresh(const std::shared_ptr<const SlotMap>& seen,
                                         const RedisEndpoint* first);
  ConnectionPool& PoolOf(const RedisEndpoint& node);

  std::vector<RedisEndpoint> seeds_;
  std::mutex mapMutex_;
  std::shared_ptr<const SlotMap> map_;
  std::mutex refreshMutex_;  // one refresh at a time; the others take its result
  std::mutex poolsMutex_;
  std::map<std::pair<std::string, int>, std::unique_ptr<ConnectionPool>> pools_;
};

}  // namespace rollway::server
