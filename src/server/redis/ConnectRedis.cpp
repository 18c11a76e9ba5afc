/*
 * Chooses the client: a cluster gets every listed node as a seed, a single server the first node
 * of a list that Parse never leaves empty.
 */
#include "server/redis/ConnectRedis.h"

#include "server/redis/ClusterRedis.h"
#include "server/redis/SingleNodeRedis.h"

namespace rollway::server {

std::unique_ptr<RedisClient> ConnectRedis(const RedisUrl& url) {
  if (url.cluster) {
    return std::make_unique<ClusterRedis>(url.nodes);
  }
  return std::make_unique<SingleNodeRedis>(url.nodes.front());
}

}  // namespace rollway::server
