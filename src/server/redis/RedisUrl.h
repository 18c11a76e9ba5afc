#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rollway::server {

struct RedisEndpoint {
  std::string host;
  int port = 0;

  bool operator==(const RedisEndpoint&) const = default;
};

// `redis://HOST:PORT` (one node) or `redis-cluster://H1:P1,H2:P2,...` (seed nodes of a cluster).
struct RedisUrl {
  bool cluster = false;
  std::vector<RedisEndpoint> nodes;  // never empty

  // Throws std::invalid_argument naming what is wrong.
  static RedisUrl Parse(std::string_view text);
};

}  // namespace rollway::server
