#include "server/redis/SingleNodeRedis.h"

#include <utility>

#include "server/redis/RedisUnavailable.h"

namespace rollway::server {

SingleNodeRedis::SingleNodeRedis(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

std::unique_ptr<RedisConnection> SingleNodeRedis::Borrow() {
  std::lock_guard lock(idleMutex_);
  if (idle_.empty()) {
    return nullptr;
  }
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return connection;
}

void SingleNodeRedis::GiveBack(std::unique_ptr<RedisConnection> connection) {
  std::lock_guard lock(idleMutex_);
  idle_.push_back(std::move(connection));
}

std::vector<RedisReply> SingleNodeRedis::Run(std::string_view,
                                             const std::vector<std::vector<std::string>>& commands,
                                             int replicaAcks) {
  const std::vector<std::vector<std::string>>* toSend = &commands;
  std::vector<std::vector<std::string>> withWait;
  if (replicaAcks > 0) {
    withWait = commands;
    withWait.push_back({"WAIT", std::to_string(replicaAcks), "100"});
    toSend = &withWait;
  }
  std::unique_ptr<RedisConnection> connection = Borrow();
  std::vector<RedisReply> replies;
  if (connection != nullptr) {
    try {
      replies = connection->Pipeline(*toSend);
    } catch (const RedisUnavailable&) {
      // An idle connection may have died with a Redis that restarted since: one more try on a
      // fresh one. Every command the server sends may safely run twice.
      connection.reset();
    }
  }
  if (connection == nullptr) {
    connection = std::make_unique<RedisConnection>(endpoint_);
    replies = connection->Pipeline(*toSend);
  }
  GiveBack(std::move(connection));
  if (replicaAcks > 0) {
    if (replies.back().integer() < replicaAcks) {
      throw RedisUnavailable("redis: fewer than " + std::to_string(replicaAcks) +
                             " replicas acknowledged");
    }
    replies.pop_back();
  }
  return replies;
}

bool SingleNodeRedis::Healthy() {
  try {
    const auto replies = Run("", {{"PING"}});
    return !replies.front().IsError();
  } catch (const RedisUnavailable&) {
    return false;
  }
}

}  // namespace rollway::server
