// A save in the browser writes the whole record into local storage; the game saves on every star
// taken, so what matters is the slowest save, not the mean.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <emscripten/emscripten.h>

#include "host/storage/BrowserPreferences.h"
#include "support/Spread.h"

namespace {

constexpr int kSaves = 1000;

void BM_BrowserSave(benchmark::State& state) {
  rollway::BrowserPreferences prefs;
  // A record the size of a player's: the fixed keys and a chosen-item flag per store item.
  for (const char* key : {"volume", "score", "stars", "skin_track", "skin_ball", "skin_obstacle",
                          "ambient", "wall"}) {
    prefs.SetInt(key, 1);
  }
  for (int item = 0; item < 16; ++item) prefs.SetInt("Store Item " + std::to_string(item), 1);

  // The page has been running for a while when the game saves: past the compiler's first tiers.
  for (int i = 0; i < kSaves; ++i) prefs.Save();

  std::vector<double> micros;
  micros.reserve(kSaves);
  int stars = 0;
  for (auto _ : state) {
    prefs.SetInt("stars", ++stars);
    const double start = emscripten_get_now();
    prefs.Save();
    micros.push_back((emscripten_get_now() - start) * 1000.0);
  }
  const rollway::Spread spread = rollway::SpreadOf(micros);
  state.counters["median_us"] = spread.median;
  state.counters["p99_us"] = spread.p99;
  state.counters["worst_us"] = spread.worst;
}

BENCHMARK(BM_BrowserSave)->Iterations(kSaves)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
