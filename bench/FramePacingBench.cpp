// The frame loop's wait over ten seconds at 60 and at 30 frames per second, with a frame of
// work before each wait: the rate it keeps (counter `fps`), how late it wakes (`late_us`, mean and
// worst), and its CPU time per frame (the CPU column: the waiting thread's own, so a busy wait
// would show there as most of a frame).

#include <algorithm>
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "host/engine/FramePacer.h"

namespace {

using rollway::FramePacer;
using Clock = FramePacer::Clock;

void BM_FramePacer(benchmark::State& state) {
  const double rate = static_cast<double>(state.range(0));
  // A frame's work, as a sleep: the rest of the period is the pacer's to wait out.
  const auto work = std::chrono::milliseconds(state.range(1));
  FramePacer pacer;
  double lateSum = 0.0;
  double lateWorst = 0.0;
  Clock::time_point first;
  Clock::time_point last;
  for (auto _ : state) {
    std::this_thread::sleep_for(work);
    const Clock::time_point deadline = pacer.Wait(rate);
    last = Clock::now();
    if (first == Clock::time_point{}) first = last;
    const double late = std::chrono::duration<double, std::micro>(last - deadline).count();
    lateSum += late;
    lateWorst = std::max(lateWorst, late);
  }
  // From the first frame's start to the last's: the rate the frames came at.
  const double seconds = std::chrono::duration<double>(last - first).count();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["fps"] = (frames - 1.0) / seconds;
  state.counters["late_us"] = lateSum / frames;
  state.counters["late_worst_us"] = lateWorst;
}

// Ten seconds each: play at 60 fps, the menu at 30, with 5 ms of work a frame.
BENCHMARK(BM_FramePacer)
    ->Args({60, 5})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FramePacer)
    ->Args({30, 5})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
