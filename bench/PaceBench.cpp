// How the pace of a run grows, as the bot plays it, one seed per run: the obstacles passed
// before the first game over, the mean forward speed near scores 0, 100, 300 and 1000 (game
// overs are continued), and how long a ball that nobody steers lasts. The figures are the
// counters; the times only say how long the runs took to simulate.

#include <string>

#include <benchmark/benchmark.h>

#include "support/Pace.h"

namespace {

using namespace rollway::bench;

void BM_AutoplayPace(benchmark::State& state) {
  const auto seed = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    const Pace pace = PlayForPace(seed);
    state.counters["passedBeforeGameOver"] = static_cast<double>(pace.passedBeforeGameOver);
    for (std::size_t i = 0; i < Pace::kScores.size(); ++i) {
      state.counters["speedAt" + std::to_string(Pace::kScores[i])] = pace.speedAt[i];
    }
    state.counters["minutesPlayed"] = pace.minutesPlayed;
  }
}
BENCHMARK(BM_AutoplayPace)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

// Nobody touches the screen: the ball runs into whatever comes until its attempts are spent.
void BM_IdleBallLifetime(benchmark::State& state) {
  const auto seed = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    const IdleRun run = RunIdle(seed);
    state.counters["firstHitSeconds"] = run.firstHitSeconds;
    state.counters["seconds"] = run.seconds;
    state.counters["ballZ"] = run.ballZ;
  }
}
BENCHMARK(BM_IdleBallLifetime)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
