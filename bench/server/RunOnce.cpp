/*
 * Wraps a measurement in a single-iteration Google Benchmark and turns its outcome into an exit
 * status.
 */
#include "server/RunOnce.h"

#include <exception>
#include <iostream>

namespace rollway::bench {

int RunOnce(int argc, char** argv, const char* name,
            const std::function<std::string(benchmark::State&)>& measure) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  std::string line;
  benchmark::RegisterBenchmark(name,
                               [&](benchmark::State& state) {
                                 for (auto _ : state) {
                                   try {
                                     line = measure(state);
                                   } catch (const std::exception& e) {
                                     // `line` stays empty after an exception, which gives status 1
                                     // below.
                                     state.SkipWithError(e.what());
                                   }
                                 }
                               })
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kSecond);
  // The benchmark runs inside this call, so the references it captured are still alive.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (line.empty()) return 1;
  // Printed after the benchmark's own report, so that scripts find it last.
  std::cout << line << '\n';
  return 0;
}

}  // namespace rollway::bench
