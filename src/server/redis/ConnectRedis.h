#pragma once

#include <memory>

#include "server/redis/RedisClient.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {

// The client for `url`: one node or a cluster. Connections are made when first needed, so a
// server can start while Redis is still down.
std::unique_ptr<RedisClient> ConnectRedis(const RedisUrl& url);

}  // namespace rollway::server
