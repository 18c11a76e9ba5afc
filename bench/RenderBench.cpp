// The cost of drawing a play frame at 720x1280 offscreen: the bot plays, a game over is continued
// at once ("Save Me"), and each frame is rendered and finished. Its last line,
// `draws=... triangles=... texture_binds=... render_ms=...`, is for scripts: the counts are a
// frame's, the median over the timed frames; render_ms the median wall time of a frame's render,
// render_cpu_ms the processor time the whole process spent on it (the rasteriser's threads too).
// The leaderboard's frames, over the paused run, are timed the same way beside it.

#include <chrono>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "host/input/UiInput.h"
#include "host/render/GlesRenderer.h"
#include "host/window/SdlGlWindow.h"
#include "support/RunningGame.h"
#include "support/Spread.h"

namespace {

using namespace rollway;

constexpr int kWarmUpFrames = 120;  // the course is laid out and the particles have filled in
constexpr int kTimedFrames = 600;

struct FrameFigures {
  std::vector<double> times, cpu, draws, triangles, binds;

  void Report(benchmark::State& state) const {
    const Spread time = SpreadOf(times);
    state.counters["draws"] = SpreadOf(draws).median;
    state.counters["draws_max"] = SpreadOf(draws).worst;
    state.counters["triangles"] = SpreadOf(triangles).median;
    state.counters["triangles_max"] = SpreadOf(triangles).worst;
    state.counters["texture_binds"] = SpreadOf(binds).median;
    state.counters["render_ms"] = time.median;
    state.counters["render_p90_ms"] = time.p90;
    state.counters["render_cpu_ms"] = SpreadOf(cpu).median;
  }
};

void TimeFrames(bench::RunningGame& game, GlesRenderer& renderer, benchmark::State& state,
                FrameFigures& figures) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int i = 0; i < kTimedFrames; ++i) {
      game.Frame();
      const Clock::time_point start = Clock::now();
      const std::clock_t cpuStart = std::clock();
      renderer.Render(game.GetEngine().GetScene(), game.GetEngine().GetScreen());
      glFinish();  // llvmpipe rasterises on its own threads: their work is the frame's too
      figures.times.push_back(
          std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      figures.cpu.push_back(static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
      const RenderStats& drawn = renderer.Stats();
      figures.draws.push_back(drawn.draws);
      figures.triangles.push_back(static_cast<double>(drawn.triangles));
      figures.binds.push_back(drawn.textureBinds);
    }
  }
}

void BM_RenderPlayFrame(benchmark::State& state) {
  const std::unique_ptr<SdlGlWindow> window = SdlGlWindow::Offscreen(720, 1280);
  bench::RunningGame game;
  FrameFigures figures;
  {
    GlesRenderer renderer(window->IsGles());
    for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
    TimeFrames(game, renderer, state, figures);
  }
  figures.Report(state);
  const Spread time = SpreadOf(figures.times);
  std::ostringstream line;
  line << "draws=" << SpreadOf(figures.draws).median
       << " triangles=" << SpreadOf(figures.triangles).median
       << " texture_binds=" << SpreadOf(figures.binds).median << " render_ms=" << time.median
       << " render_cpu_ms=" << SpreadOf(figures.cpu).median
       << " draws_max=" << SpreadOf(figures.draws).worst
       << " triangles_max=" << SpreadOf(figures.triangles).worst
       << " frames=" << figures.times.size();
  SetResultLine(line.str());
}
BENCHMARK(BM_RenderPlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderLeaderboardFrame(benchmark::State& state) {
  const std::unique_ptr<SdlGlWindow> window = SdlGlWindow::Offscreen(720, 1280);
  bench::RunningGame game;
  FrameFigures figures;
  {
    GlesRenderer renderer(window->IsGles());
    for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
    game.StopBot();
    for (const char* button : {"Pause", "Leaderboard"}) {
      if (!game.GetEngine().GetUiInput()->PressNamed(button)) {
        state.SkipWithError("the leaderboard could not be opened");
        return;
      }
      // Its screen shows, and the board's pictures are drawn and uploaded.
      for (int i = 0; i < 10; ++i) {
        game.Frame();
        renderer.Render(game.GetEngine().GetScene(), game.GetEngine().GetScreen());
      }
    }
    TimeFrames(game, renderer, state, figures);
  }
  figures.Report(state);
}
BENCHMARK(BM_RenderLeaderboardFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
