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

  // Sends every command, then reads one reply each. Throws RedisUnavailable on a connection
  // fault, after which the connection is broken and must be dropped.
  std::vector<RedisReply> Pipeline(const std::vector<std::vector<std::string>>& commands);

 private:
  void Append(const std::vector<std::string>& command);

  redisContext* context_ = nullptr;
};

}  // namespace rollway::server
