#include <benchmark/benchmark.h>

#include "scene/assets/GameAssets.h"
#include "scene/assets/StorePreviews.h"

namespace rollway {
namespace {

// What the store's pictures add to the first build of the scene: a ball, a mesh, a road or a
// swatch drawn on the CPU for each of the 17 items. The skins they show are made beforehand.
void BM_MakeStorePreviews(benchmark::State& state) {
  GetGameAssets();
  for (auto _ : state) benchmark::DoNotOptimize(MakeStorePreviews());
}
BENCHMARK(BM_MakeStorePreviews)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rollway
