#include "server/redis/ConnectRedis.h"

#include <stdexcept>

#include "server/redis/SingleNodeRedis.h"

namespace rollway::server {

std::unique_ptr<RedisClient> ConnectRedis(const RedisUrl& url) {
  if (url.cluster) {
    throw std::invalid_argument("redis-cluster:// is not supported by this build yet");
  }
  return std::make_unique<SingleNodeRedis>(url.nodes.front());
}

}  // namespace rollway::server
