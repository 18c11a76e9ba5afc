// Time per frame of a run in play at 720x1280, split into the game (components, physics, the
// frame loop) and the rendering of the finished frame offscreen. The bot plays; a game over is
// continued at once ("Save Me") so the run never stops.
//
// BM_FrameDistribution times every frame of long runs and sets each against a bare Bullet world
// that holds the same bodies and narrowphases the same pairs; its last line,
// `frame_p99_us=... bare_p99_us=... ratio_p99=... pairs_game=... pairs_bare=...`, is for scripts.
// ROLLWAY_BENCH_FRAMES sets the timed frames per seed, for a run under an instruction counter.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/physics/BulletWorld.h"
#include "host/render/GlesRenderer.h"
#include "host/window/SdlGlWindow.h"
#include "platform/Clock.h"
#include "support/BareBulletMirror.h"
#include "support/RunningGame.h"
#include "support/Spread.h"

namespace {

using namespace rollway;

using bench::RunningGame;
constexpr float kFrame = RunningGame::kFrame;

void BM_GameLogicAndPhysics(benchmark::State& state) {
  RunningGame game;
  for (int i = 0; i < 120; ++i) game.Frame();
  for (auto _ : state) game.Frame();
}
BENCHMARK(BM_GameLogicAndPhysics)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame on the menu after a game over, where the game screen asks every frame whether "Save
// Me" can be offered, that is whether the network is reachable.
void BM_GameOverMenuFrame(benchmark::State& state) {
  RunningGame game(7, RunningGame::Player::Nobody);
  for (int i = 0; i < 60; ++i) game.Frame();
  EventManager::GameOver.Publish();
  for (int i = 0; i < 10; ++i) game.GetEngine().RunFrame(RunningGame::kFrame);
  for (auto _ : state) game.GetEngine().RunFrame(RunningGame::kFrame);
}
BENCHMARK(BM_GameOverMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_Render720x1280(benchmark::State& state) {
  WindowOptions options;
  options.offscreen = true;
  SdlGlWindow window(options);
  RunningGame game;
  {
    GlesRenderer renderer(window.IsGles());
    for (int i = 0; i < 120; ++i) game.Frame();
    for (auto _ : state) {
      state.PauseTiming();
      game.Frame();
      state.ResumeTiming();
      renderer.Render(game.GetEngine().GetScene(), game.GetEngine().GetScreen());
      glFinish();  // the rasteriser's work is part of the frame's cost
    }
  }
}
// llvmpipe rasterises on its own threads: wall time is the frame's cost, CPU time the caller's.
BENCHMARK(BM_Render720x1280)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

constexpr std::uint32_t kSeeds[] = {1, 2, 3};
constexpr int kWarmUpFrames = 120;  // the course is laid out and the ball gets going
constexpr int kTimedFramesPerSeed = 30'000;

int TimedFramesPerSeed() {
  const char* frames = std::getenv("ROLLWAY_BENCH_FRAMES");
  return frames != nullptr && std::atoi(frames) > 0 ? std::atoi(frames) : kTimedFramesPerSeed;
}

// Engine::RunFrame alone, frame by frame, for three seeds; a bare Bullet world copies the game's
// bodies as each of the game's steps begins and takes a step as long, timed apart from the frame.
void BM_FrameDistribution(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frames;
  std::vector<double> bare;
  const int timedFrames = TimedFramesPerSeed();
  std::uint64_t timedSteps = 0;
  std::uint64_t pairsGame = 0;
  std::uint64_t pairsBare = 0;
  for (auto _ : state) {
    for (std::uint32_t seed : kSeeds) {
      RunningGame game(seed);
      Engine& engine = game.GetEngine();
      BulletWorld& physics = engine.GetPhysics();
      // The game's world is only read: the mirror asks to hear when a step begins.
      BareBulletMirror mirror(
          const_cast<btDynamicsWorld&>(static_cast<const btDynamicsWorld&>(physics.Native())));
      for (int i = 0; i < kWarmUpFrames; ++i) {
        game.Frame();
        mirror.Finish();
      }
      const std::uint64_t stepsFrom = physics.StepCount();
      const std::uint64_t gameFrom = physics.SearchedPairs();
      const std::uint64_t bareFrom = mirror.SearchedPairs();
      for (int i = 0; i < timedFrames; ++i) {
        game.BeforeFrame();
        const Clock::time_point start = Clock::now();
        engine.RunFrame(kFrame);
        const double frame =
            std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const BareBulletMirror::Spent spent = mirror.Finish();
        frames.push_back(frame - spent.insideSource);
        bare.push_back(spent.steps);
      }
      timedSteps += physics.StepCount() - stepsFrom;
      pairsGame += physics.SearchedPairs() - gameFrom;
      pairsBare += mirror.SearchedPairs() - bareFrom;
    }
  }
  const Spread frame = SpreadOf(frames);
  const Spread step = SpreadOf(bare);
  state.counters["frame_p50_us"] = frame.median;
  state.counters["frame_p99_us"] = frame.p99;
  state.counters["frame_p999_us"] = frame.p999;
  state.counters["frame_max_us"] = frame.worst;
  state.counters["bare_p50_us"] = step.median;
  state.counters["bare_p99_us"] = step.p99;
  state.counters["ratio_p50"] = frame.median / step.median;
  state.counters["ratio_p99"] = frame.p99 / step.p99;
  std::ostringstream line;
  line << "frame_p50_us=" << frame.median << " frame_p99_us=" << frame.p99
       << " frame_p999_us=" << frame.p999 << " frame_max_us=" << frame.worst
       << " bare_p50_us=" << step.median << " bare_p99_us=" << step.p99
       << " ratio_p50=" << frame.median / step.median << " ratio_p99=" << frame.p99 / step.p99
       << " frames=" << frames.size()
       << " pairs_game=" << static_cast<double>(pairsGame) / static_cast<double>(timedSteps)
       << " pairs_bare=" << static_cast<double>(pairsBare) / static_cast<double>(timedSteps);
  SetResultLine(line.str());
}
BENCHMARK(BM_FrameDistribution)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
