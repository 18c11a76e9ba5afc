// The cost of drawing a play frame at 720x1280 offscreen: the bot plays, a game over is continued
// at once ("Save Me"), and each frame is rendered and finished. Its last line,
// `draws=... triangles=... texture_binds=... render_ms=...`, is for scripts: the counts are a
// frame's, the median over the timed frames; render_ms the median wall time of a frame's render,
// render_cpu_ms the processor time the whole process spent on it (the rasteriser's threads too).

#include <chrono>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "host/render/GlesRenderer.h"
#include "host/window/SdlGlWindow.h"
#include "support/RunningGame.h"
#include "support/Spread.h"

namespace {

using namespace rollway;

constexpr int kWarmUpFrames = 120;  // the course is laid out and the particles have filled in
constexpr int kTimedFrames = 600;

void BM_RenderPlayFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::unique_ptr<SdlGlWindow> window = SdlGlWindow::Offscreen(720, 1280);
  bench::RunningGame game;
  std::vector<double> times, cpu, draws, triangles, binds;
  {
    GlesRenderer renderer(window->IsGles());
    for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
    for (auto _ : state) {
      for (int i = 0; i < kTimedFrames; ++i) {
        game.Frame();
        const Clock::time_point start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        renderer.Render(game.GetEngine().GetScene(), game.GetEngine().GetScreen());
        glFinish();  // llvmpipe rasterises on its own threads: their work is the frame's too
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        cpu.push_back(static_cast<double>(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
        const RenderStats& drawn = renderer.Stats();
        draws.push_back(drawn.draws);
        triangles.push_back(static_cast<double>(drawn.triangles));
        binds.push_back(drawn.textureBinds);
      }
    }
  }
  const Spread time = SpreadOf(times);
  state.counters["draws"] = SpreadOf(draws).median;
  state.counters["draws_max"] = SpreadOf(draws).worst;
  state.counters["triangles"] = SpreadOf(triangles).median;
  state.counters["triangles_max"] = SpreadOf(triangles).worst;
  state.counters["texture_binds"] = SpreadOf(binds).median;
  state.counters["render_ms"] = time.median;
  state.counters["render_p90_ms"] = time.p90;
  state.counters["render_cpu_ms"] = SpreadOf(cpu).median;
  std::ostringstream line;
  line << "draws=" << SpreadOf(draws).median << " triangles=" << SpreadOf(triangles).median
       << " texture_binds=" << SpreadOf(binds).median << " render_ms=" << time.median
       << " render_cpu_ms=" << SpreadOf(cpu).median << " draws_max=" << SpreadOf(draws).worst
       << " triangles_max=" << SpreadOf(triangles).worst << " frames=" << times.size();
  SetResultLine(line.str());
}
BENCHMARK(BM_RenderPlayFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
