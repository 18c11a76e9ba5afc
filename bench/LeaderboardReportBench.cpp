// A score is reported on the game thread at every pause, and the board is read when its screen
// opens: both must stay far below a frame, also on a board that has grown for years.

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "host/storage/LeaderboardStore.h"
#include "support/BenchFolder.h"
#include "support/Spread.h"

namespace {

constexpr int kReports = 5000;
constexpr int kEarlierScores = 20000;

void Report(benchmark::State& state, rollway::LeaderboardStore& store, std::int64_t& score) {
  std::vector<double> micros;
  for (auto _ : state) {
    ++score;
    const auto start = std::chrono::steady_clock::now();
    if (!store.Report("main", score, score)) state.SkipWithError("a report failed");
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  const rollway::Spread spread = rollway::SpreadOf(micros);
  state.counters["median_us"] = spread.median;
  state.counters["p99_us"] = spread.p99;
  state.counters["worst_us"] = spread.worst;
}

// Reports into a board that already holds many distinct scores.
void BM_ReportScore(benchmark::State& state) {
  const rollway::bench::BenchFolder folder;
  std::ostringstream problems;
  rollway::LeaderboardStore store(folder.Path() / rollway::LeaderboardStore::kFileName, problems);
  std::int64_t score = 0;
  for (; score < state.range(0); ++score) store.Report("main", score, score);
  Report(state, store, score);
}

// The ten best of that board, as the leaderboard screen asks for them.
void BM_TopTen(benchmark::State& state) {
  const rollway::bench::BenchFolder folder;
  std::ostringstream problems;
  rollway::LeaderboardStore store(folder.Path() / rollway::LeaderboardStore::kFileName, problems);
  for (std::int64_t score = 0; score < state.range(0); ++score) store.Report("main", score, score);
  for (auto _ : state) benchmark::DoNotOptimize(store.Top("main", 10));
}

BENCHMARK(BM_ReportScore)
    ->Arg(0)
    ->Arg(kEarlierScores)
    ->Iterations(kReports)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopTen)->Arg(kEarlierScores)->Unit(benchmark::kMicrosecond);

}  // namespace
