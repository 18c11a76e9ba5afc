// Players of the online board under load. Each client is one keep-alive connection to a
// rollway-server (with several servers the clients take them in turn); it plays a few players,
// reports their scores as fast as it is answered and, after every few reports, reads a board's
// top or the entries around one of its players, over the boards and spans given. In the same
// run as many threads make the same requests' Redis calls without HTTP, through the server's own
// accounts, boards and Redis layer: the yardstick, what Redis allows with no server in between.
// The two take turns of a second, so that both meet the same machine when others share it.
//
//   LoadBench --url http://127.0.0.1:8420 --redis redis://127.0.0.1:6379 --clients 64 --seconds 10
//
// The servers must run with --report-rate and --account-rate lifted. The last line, for scripts:
// reports_per_s=... p50_ms=... p99_ms=... redis_direct_per_s=... ratio=...

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <latch>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "server/DirectTarget.h"
#include "server/HttpTarget.h"
#include "server/LoadOptions.h"
#include "server/RunOnce.h"
#include "support/Spread.h"

namespace {

using namespace rollway;
using bench::LoadTarget;
using Clock = std::chrono::steady_clock;

struct LoadResult {
  long long reports = 0;
  long long reads = 0;
  long long failures = 0;
  std::vector<double> reportMs;
};

// The clients of one kind, each with its own target and players, which play in turns.
class Fleet {
 public:
  Fleet(const bench::LoadOptions& options,
        const std::function<std::unique_ptr<LoadTarget>(int client)>& targetOf)
      : options_(options), clients_(options.clients) {
    std::mutex errorMutex;
    std::string error;
    std::vector<std::thread> threads;
    for (int c = 0; c < options.clients; ++c) {
      threads.emplace_back([&, c] {
        try {
          clients_[c].target = targetOf(c);
          for (int p = 0; p < options.playersPerClient; ++p) {
            clients_[c].players.push_back(clients_[c].target->NewPlayer());
          }
        } catch (const std::exception& e) {
          std::lock_guard lock(errorMutex);
          error = e.what();
        }
      });
    }
    for (auto& thread : threads) thread.join();
    if (!error.empty()) throw std::runtime_error(error);
  }

  // Every client plays for `duration`; what they did is added to `result`.
  void Play(std::chrono::milliseconds duration, LoadResult& result) {
    std::vector<LoadResult> results(clients_.size());
    std::atomic<bool> stop = false;
    std::latch started(static_cast<std::ptrdiff_t>(clients_.size()) + 1);
    std::vector<std::thread> threads;
    for (size_t c = 0; c < clients_.size(); ++c) {
      threads.emplace_back([&, c] {
        started.arrive_and_wait();
        PlayUntil(clients_[c], static_cast<unsigned>(c), stop, results[c]);
      });
    }
    started.arrive_and_wait();
    std::this_thread::sleep_for(duration);
    stop = true;
    for (auto& thread : threads) thread.join();
    for (auto& one : results) {
      result.reports += one.reports;
      result.reads += one.reads;
      result.failures += one.failures;
      result.reportMs.insert(result.reportMs.end(), one.reportMs.begin(), one.reportMs.end());
    }
  }

 private:
  struct Client {
    std::unique_ptr<LoadTarget> target;
    std::vector<bench::LoadPlayer> players;
    long long requests = 0;  // goes on from turn to turn, and so does the mix
  };

  // Reports, and a read after every `reportsPerRead`, until `stop`.
  void PlayUntil(Client& client, unsigned seed, const std::atomic<bool>& stop, LoadResult& result) {
    std::mt19937 random(seed + static_cast<unsigned>(client.requests));
    std::uniform_int_distribution<int> score(0, 100000);
    const auto& players = client.players;
    const auto& boards = options_.boards;
    for (long long& n = client.requests; !stop.load(std::memory_order_relaxed); ++n) {
      const bench::LoadPlayer& player = players[n % players.size()];
      const std::string& board = boards[(n / players.size()) % boards.size()];
      if (n % (options_.reportsPerRead + 1) == options_.reportsPerRead) {
        const protocol::Span span = protocol::kSpans[(n / 7) % protocol::kSpans.size()];
        const bool read = n % 2 ? client.target->Top(board, span, 10)
                                : client.target->Around(board, span, player, 5);
        ++(read ? result.reads : result.failures);
        continue;
      }
      const auto start = Clock::now();
      if (client.target->Report(board, player, score(random))) {
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        ++result.reports;
        result.reportMs.push_back(took.count());
      } else {
        ++result.failures;
      }
    }
  }

  const bench::LoadOptions& options_;
  std::vector<Client> clients_;
};

std::string Measure(benchmark::State& state, const bench::LoadOptions& options) {
  Fleet served(options, [&](int c) {
    return std::make_unique<bench::HttpTarget>(options.urls[c % options.urls.size()]);
  });
  bench::DirectService service(options.redis, options.boards);
  Fleet direct(options, [&](int) { return std::make_unique<bench::DirectTarget>(service); });
  LoadResult servedResult;
  LoadResult directResult;
  for (int turn = 0; turn < options.seconds; ++turn) {
    served.Play(std::chrono::seconds(1), servedResult);
    direct.Play(std::chrono::seconds(1), directResult);
  }
  const double seconds = options.seconds;
  const Spread spread = SpreadOf(servedResult.reportMs);
  const double reportsPerS = static_cast<double>(servedResult.reports) / seconds;
  const double directPerS = static_cast<double>(directResult.reports) / seconds;
  state.counters["reports_per_s"] = reportsPerS;
  state.counters["reads_per_s"] = static_cast<double>(servedResult.reads) / seconds;
  state.counters["failures"] = static_cast<double>(servedResult.failures);
  state.counters["p50_ms"] = spread.median;
  state.counters["p99_ms"] = spread.p99;
  state.counters["redis_direct_per_s"] = directPerS;
  state.counters["direct_p99_ms"] = SpreadOf(directResult.reportMs).p99;
  state.counters["direct_failures"] = static_cast<double>(directResult.failures);
  char line[256];
  std::snprintf(line, sizeof line,
                "reports_per_s=%.0f p50_ms=%.3f p99_ms=%.3f redis_direct_per_s=%.0f ratio=%.3f",
                reportsPerS, spread.median, spread.p99, directPerS,
                directPerS > 0 ? reportsPerS / directPerS : 0.0);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  bench::LoadOptions options;
  try {
    options = bench::LoadOptions::Parse(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
  return bench::RunOnce(argc, argv, "BM_ServerLoad",
                        [&](benchmark::State& state) { return Measure(state, options); });
}
