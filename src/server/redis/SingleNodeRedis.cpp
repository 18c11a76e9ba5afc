/*
 * Sends everything to one node through its pool. Run and RunBatches both reduce to Pipeline, which
 * joins the command groups, adds a WAIT when replicas must confirm, and returns a flat reply list.
 * RunBatches then cuts that list back into one part per batch. A single WAIT at the end covers the
 * writes of all batches.
 */
#include "server/redis/SingleNodeRedis.h"

#include <utility>

#include "server/redis/RedisUnavailable.h"

namespace rollway::server {

SingleNodeRedis::SingleNodeRedis(RedisEndpoint endpoint) : pool_(std::move(endpoint)) {}

std::vector<RedisReply> SingleNodeRedis::Pipeline(const std::vector<const Commands*>& groups,
                                                  int replicaAcks) {
  size_t commandCount = 0;
  for (const Commands* group : groups) {
    commandCount += group->size();
  }
  const std::vector<std::string> wait = {"WAIT", std::to_string(replicaAcks), "100"};
  std::vector<RedisReply> replies;
  replies.reserve(commandCount + 1);
  const auto send = [&](RedisConnection& connection) {
    // The pool may call this twice; replies read before the first connection failed must not stay
    // in front of the new ones.
    replies.clear();
    for (const Commands* group : groups) {
      for (const auto& command : *group) {
        connection.Append(command);
      }
    }
    if (replicaAcks > 0) {
      connection.Append(wait);
    }
    connection.Read(commandCount + (replicaAcks > 0 ? 1 : 0), replies);
  };

  pool_.With(send);
  if (replicaAcks > 0) {
    // An error answer to WAIT has integer 0 and so counts as too few. The commands have already
    // run by the time this throws, so a caller that retries runs them again.
    if (replies.back().integer() < replicaAcks) {
      throw RedisUnavailable("redis: fewer than " + std::to_string(replicaAcks) +
                             " replicas acknowledged");
    }
    // Removes WAIT's own answer, leaving one reply per command.
    replies.pop_back();
  }
  return replies;
}

// The slot key is ignored, as one node holds every slot.
std::vector<RedisReply> SingleNodeRedis::Run(std::string_view,
                                             const std::vector<std::vector<std::string>>& commands,
                                             int replicaAcks) {
  return Pipeline({&commands}, replicaAcks);
}

std::vector<std::vector<RedisReply>> SingleNodeRedis::RunBatches(
    const std::vector<RedisBatch>& batches, int replicaAcks) {
  std::vector<const Commands*> groups;
  groups.reserve(batches.size());
  for (const RedisBatch& batch : batches) {
    groups.push_back(&batch.commands);
  }
  std::vector<RedisReply> all = Pipeline(groups, replicaAcks);
  std::vector<std::vector<RedisReply>> replies(batches.size());
  auto next = all.begin();
  for (size_t i = 0; i < batches.size(); ++i) {
    // Batches of 2 and 3 commands take replies 0 to 1 and 2 to 4; a batch without commands gets an
    // empty list.
    const auto end = next + static_cast<std::ptrdiff_t>(batches[i].commands.size());
    replies[i].assign(std::make_move_iterator(next), std::make_move_iterator(end));
    next = end;
  }
  return replies;
}

bool SingleNodeRedis::Healthy() {
  try {
    return !Run("", {{"PING"}}).front().IsError();
  } catch (const RedisUnavailable&) {
    return false;
  }
}

}  // namespace rollway::server
