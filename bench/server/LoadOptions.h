#pragma once

#include <string>
#include <vector>

namespace rollway::bench {

// The options of the load benchmark; parsing removes them from argv and leaves the rest to
// Google Benchmark.
struct LoadOptions {
  std::vector<std::string> urls;  // rollway-server base URLs; the clients take them in turn
  std::string redis;              // the servers' Redis, for the yardstick
  std::vector<std::string> boards{"rollway_best_scores"};
  int clients = 64;
  int seconds = 10;
  int playersPerClient = 4;
  int reportsPerRead = 4;

  // Throws std::invalid_argument naming what is wrong.
  static LoadOptions Parse(int& argc, char** argv);
};

}  // namespace rollway::bench
