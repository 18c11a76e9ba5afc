#pragma once

#include <string>
#include <vector>

#include "server/redis/RedisReply.h"
#include "server/redis/RedisUrl.h"

struct redisContext;

namespace rollway::server {

// One hiredis connection to one node, with timeouts so that a node that stops answering fails
// the call instead of holding it. Not thread-safe: one caller at a time.
class RedisConnection {
 public:
  // Throws RedisUnavailable when the node cannot be reached.
  explicit RedisConnection(const RedisEndpoint& endpoint);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // A pipeline: Append queues commands, Read sends them and reads `count` replies into `replies`.
  // Both throw RedisUnavailable on a connection fault, after which the connection is broken and
  // must be dropped.
  void Append(const std::vector<std::string>& command);
  // Sends what Append queued without waiting for replies, so that several nodes work at once.
  void Send();
  void Read(size_t count, std::vector<RedisReply>& replies);

 private:
  redisContext* context_ = nullptr;
};

}  // namespace rollway::server
