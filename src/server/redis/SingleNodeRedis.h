#pragma once

#include <vector>

#include "server/redis/ConnectionPool.h"
#include "server/redis/RedisClient.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {

// One Redis node through hiredis, on a pool of connections. Every key lives on the one node, so
// RunBatches sends all its batches in one round trip.
class SingleNodeRedis final : public RedisClient {
 public:
  explicit SingleNodeRedis(RedisEndpoint endpoint);

  std::vector<RedisReply> Run(std::string_view slotKey,
                              const std::vector<std::vector<std::string>>& commands,
                              int replicaAcks = 0) override;
  std::vector<std::vector<RedisReply>> RunBatches(const std::vector<RedisBatch>& batches,
                                                  int replicaAcks = 0) override;
  bool Healthy() override;

 private:
  using Commands = std::vector<std::vector<std::string>>;
  // Runs every group of commands in one pipeline and answers their replies in one list.
  std::vector<RedisReply> Pipeline(const std::vector<const Commands*>& groups, int replicaAcks);

  ConnectionPool pool_;
};

}  // namespace rollway::server
