// The runner writes its summary at exit with every stored key in it; a store of many keys must
// not make that exit slow. The time per key stays flat from a thousand keys to a hundred
// thousand when the writing is linear.

#include <string>

#include <benchmark/benchmark.h>

#include "app/runner/RunSummary.h"

namespace {

void BM_SummaryOfManyKeys(benchmark::State& state) {
  rollway::RunSummary summary;
  for (int key = 0; key < state.range(0); ++key) {
    summary.prefs.emplace("item_" + std::to_string(key), key);
  }
  for (auto _ : state) benchmark::DoNotOptimize(rollway::ToJson(summary));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SummaryOfManyKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
