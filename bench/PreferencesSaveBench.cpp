// The game saves on every star taken, so what matters is the slowest save, not the mean. A pause
// or a game over asks for a durable checkpoint, which must not hold up the frame either, also
// while another program holds the file open.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "host/storage/SqlitePreferences.h"
#include "support/BenchFolder.h"
#include "support/Spread.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 10000;
constexpr int kPauses = 300;

using rollway::bench::BenchFolder;

fs::path StoreFile(const BenchFolder& folder) { return folder.Path() / "prefs.db"; }

double Micros(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(stop - start).count();
}

void Report(benchmark::State& state, std::vector<double> micros, const std::string& prefix) {
  const rollway::Spread spread = rollway::SpreadOf(std::move(micros));
  state.counters[prefix + "median_us"] = spread.median;
  state.counters[prefix + "p99_us"] = spread.p99;
  state.counters[prefix + "worst_us"] = spread.worst;
}

void BM_SaveOneKey(benchmark::State& state) {
  const BenchFolder folder;
  std::vector<double> micros;
  micros.reserve(kSaves);
  {
    rollway::SqlitePreferences prefs(StoreFile(folder));
    int stars = 0;
    for (auto _ : state) {
      prefs.SetInt("stars", ++stars);
      micros.push_back(Micros([&] { prefs.Save(); }));
    }
  }
  Report(state, micros, "");
}

// A pause after a few stars: the checkpoint request, then the first save of the next stars,
// which may meet the background thread's work. With range(0) == 1 another program holds a read
// transaction on the file throughout, so that no checkpoint can complete.
void BM_PauseThenSave(benchmark::State& state) {
  const BenchFolder folder;
  std::vector<double> pauses;
  std::vector<double> saves;
  sqlite3* reader = nullptr;
  {
    rollway::SqlitePreferences prefs(StoreFile(folder));
    if (state.range(0) == 1) {
      sqlite3_open(StoreFile(folder).c_str(), &reader);
      sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM preferences", nullptr, nullptr, nullptr);
    }
    int stars = 0;
    for (auto _ : state) {
      for (int i = 0; i < 20; ++i) {
        prefs.SetInt("stars", ++stars);
        prefs.Save();
      }
      pauses.push_back(Micros([&] { prefs.Checkpoint(); }));
      prefs.SetInt("stars", ++stars);
      saves.push_back(Micros([&] { prefs.Save(); }));
    }
    sqlite3_close(reader);
  }
  Report(state, pauses, "pause_");
  Report(state, saves, "save_");
}

BENCHMARK(BM_SaveOneKey)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PauseThenSave)->Arg(0)->Arg(1)->Iterations(kPauses)->Unit(benchmark::kMicrosecond);

}  // namespace
