/*
 * Holds the server's settings, each starting at the default that applies when the command line
 * leaves it out.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/RateLimit.h"

namespace rollway::server {

// What `rollway-server --help` lists.
struct ServerOptions {
  std::string listenHost = "127.0.0.1";
  int listenPort = 8420;
  std::string redis = "redis://127.0.0.1:6379";
  std::vector<std::string> boards = {"rollway_best_scores"};
  std::int64_t maxScore = 1000000;
  std::optional<std::string> adminTokenFile;
  int minReplicaAcks = 0;
  // Parse sets both of these or neither, so testing one is enough to tell HTTPS from HTTP.
  std::optional<std::string> tlsCert;
  std::optional<std::string> tlsKey;
  std::vector<std::string> corsOrigins;
  // In the order of RateLimit's fields: the average per second, then the burst.
  RateLimit reportRate{1, 5};
  double accountsPerMinute = 10;
  bool help = false;

  // Throws std::invalid_argument naming the option at fault.
  static ServerOptions Parse(const std::vector<std::string>& arguments);
  static const char* Usage();
};

}  // namespace rollway::server
