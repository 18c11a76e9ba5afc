// The game saves on every star taken, so what matters is the slowest save, not the mean.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "host/SqlitePreferences.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 10000;

void BM_SaveOneKey(benchmark::State& state) {
  std::string folder = (fs::temp_directory_path() / "rollway-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");

  std::vector<double> micros;
  micros.reserve(kSaves);
  {
    rollway::SqlitePreferences prefs(fs::path(folder) / "prefs.db");
    int stars = 0;
    for (auto _ : state) {
      prefs.SetInt("stars", ++stars);
      const auto start = std::chrono::steady_clock::now();
      prefs.Save();
      const auto stop = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  fs::remove_all(folder);

  std::sort(micros.begin(), micros.end());
  const auto at = [&](double fraction) {
    return micros[static_cast<std::size_t>(fraction * static_cast<double>(micros.size() - 1))];
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["worst_us"] = micros.back();
}

BENCHMARK(BM_SaveOneKey)->Iterations(kSaves)->Unit(benchmark::kMicrosecond);

}  // namespace
