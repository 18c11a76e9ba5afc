#include <benchmark/benchmark.h>

#include "scene/assets/GameAssets.h"
#include "scene/assets/StorePreviews.h"

namespace rollway {
namespace {

// The hitch when the store is first opened in a process: a ball, a mesh, a road or a swatch
// drawn on the CPU for each of the 17 items. The skins they show are made beforehand.
void BM_MakeStorePreviews(benchmark::State& state) {
  GetGameAssets();
  for (auto _ : state) benchmark::DoNotOptimize(MakeStorePreviews());
}
BENCHMARK(BM_MakeStorePreviews)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rollway
