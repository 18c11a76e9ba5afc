// What the online board costs in Redis memory: `--players N` new accounts each report once, on
// one board, through the server's own accounts, boards and Redis layer; INFO memory before and
// after gives the bytes per player (the account, its token and a member on each span), MEMORY
// USAGE of the span sets the bytes per member per span. One Redis node: the figures are the
// same on each master of a cluster, which divides the players among them.
//
//   BoardMemoryBench --redis redis://127.0.0.1:6379 --players 100000
//
// Run it on a Redis of its own: it adds its players to the board. The last line, for scripts:
// players=... bytes_per_player=... bytes_per_member_per_span=... mb_per_million_players=...

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "server/DirectTarget.h"
#include "server/Keys.h"
#include "server/RunOnce.h"
#include "server/SpanPeriod.h"
#include "server/redis/RedisConnection.h"
#include "server/redis/RedisUrl.h"

namespace {

using namespace rollway;

constexpr const char* kBoard = "rollway_best_scores";
constexpr int kThreads = 32;

struct Options {
  std::string redis;
  int players = 100000;
};

long long Integer(server::RedisConnection& connection, std::vector<std::string> command) {
  std::vector<server::RedisReply> replies;
  connection.Append(command);
  connection.Read(1, replies);
  return replies.front().integer();
}

long long UsedMemory(server::RedisConnection& connection) {
  std::vector<server::RedisReply> replies;
  connection.Append({"INFO", "memory"});
  connection.Read(1, replies);
  const std::string& info = replies.front().text();
  const auto at = info.find("used_memory:");
  if (at == std::string::npos) throw std::runtime_error("INFO memory without used_memory");
  return std::stoll(info.substr(at + 12));
}

std::string Measure(benchmark::State& state, const Options& options) {
  const server::RedisUrl url = server::RedisUrl::Parse(options.redis);
  if (url.cluster) throw std::invalid_argument("--redis names one node: redis://HOST:PORT");
  server::RedisConnection node(url.nodes.front());
  const long long before = UsedMemory(node);
  bench::DirectService service(options.redis, {kBoard});
  std::atomic<int> next = 0;
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      bench::DirectTarget target(service);
      for (int i = next++; i < options.players; i = next++) {
        if (!target.Report(kBoard, target.NewPlayer(), i % 1000000)) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  if (failures > 0) throw std::runtime_error(std::to_string(failures) + " reports failed");
  const long long after = UsedMemory(node);
  const long long now = std::time(nullptr);
  long long spanBytes = 0;
  for (const protocol::Span span : protocol::kSpans) {
    spanBytes +=
        Integer(node, {"MEMORY", "USAGE",
                       server::keys::Board(kBoard, span, server::SpanPeriod::Of(span, now)),
                       "SAMPLES", "0"});
  }
  const double players = options.players;
  const double perPlayer = static_cast<double>(after - before) / players;
  const double perMember = static_cast<double>(spanBytes) / protocol::kSpans.size() / players;
  state.counters["bytes_per_player"] = perPlayer;
  state.counters["bytes_per_member_per_span"] = perMember;
  char line[256];
  std::snprintf(line, sizeof line,
                "players=%d bytes_per_player=%.0f bytes_per_member_per_span=%.0f "
                "mb_per_million_players=%.0f",
                options.players, perPlayer, perMember, perPlayer * 1e6 / (1 << 20));
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--redis" && i + 1 < argc) {
      options.redis = argv[++i];
    } else if (name == "--players" && i + 1 < argc) {
      options.players = std::atoi(argv[++i]);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (options.redis.empty() || options.players <= 0) {
    std::cerr << "usage: BoardMemoryBench --redis redis://HOST:PORT [--players N]\n";
    return 2;
  }
  return bench::RunOnce(argc, argv, "BM_BoardMemory",
                        [&](benchmark::State& state) { return Measure(state, options); });
}
