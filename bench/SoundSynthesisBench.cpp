#include <benchmark/benchmark.h>

#include "scene/AmbientMusic.h"
#include "scene/SoundEffects.h"

namespace rollway {
namespace {

// What building the scene costs for the sound: the effects are made at once, the music only
// describes itself until it is first played.
void BM_MakeEffectsAndDescribeMusic(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeGameOverSound());
    benchmark::DoNotOptimize(MakeStarChime());
    benchmark::DoNotOptimize(MakeHitThump());
    benchmark::DoNotOptimize(MakeAmbientMusic());
  }
}
BENCHMARK(BM_MakeEffectsAndDescribeMusic)->Unit(benchmark::kMillisecond);

// The hitch when one ambient loop first plays through a sound device.
void BM_MakeAmbientLoop(benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    const AudioClipPtr loop = MakeAmbientMusic()[index];
    benchmark::DoNotOptimize(loop->Samples().data());
    state.SetLabel(loop->Name());
  }
}
BENCHMARK(BM_MakeAmbientLoop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rollway
