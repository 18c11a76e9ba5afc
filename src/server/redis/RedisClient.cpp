/*
 * Gives clients a plain fallback for batches: one Run after another, so a throw from one batch
 * leaves the earlier ones already executed and their replies lost.
 */
#include "server/redis/RedisClient.h"

namespace rollway::server {

std::vector<std::vector<RedisReply>> RedisClient::RunBatches(const std::vector<RedisBatch>& batches,
                                                             int replicaAcks) {
  std::vector<std::vector<RedisReply>> replies;
  replies.reserve(batches.size());
  for (const RedisBatch& batch : batches) {
    replies.push_back(Run(batch.slotKey, batch.commands, replicaAcks));
  }
  return replies;
}

}  // namespace rollway::server
