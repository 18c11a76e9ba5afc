// Launch time of the windowed game: from the exec to its first presented frame. A scene's first
// frame is not shown (Engine::RunFrame), so that is when the second line of its frame log
// appears. Needs a display: run it as `xvfb-run -a bench/StartupBench`; the game it launches
// is this build's, or the one named by ROLLWAY_GAME. Each launch uses the same data folder, as a
// player's would.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/BenchFolder.h"
#include "support/Spread.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 20;
constexpr auto kGiveUp = std::chrono::seconds(10);

constexpr int kFirstShownFrame = 2;

int LinesIn(const fs::path& file) {
  std::ifstream in(file);
  int lines = 0;
  for (std::string line; std::getline(in, line) && !in.eof();) ++lines;
  return lines;
}

// Milliseconds from the exec to the first presented frame; the game is closed afterwards.
std::string Game() {
  const char* named = std::getenv("ROLLWAY_GAME");
  return named != nullptr ? named : ROLLWAY_GAME;
}

double Launch(const std::string& game, const fs::path& data, const fs::path& frameLog) {
  fs::remove(frameLog);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execl(game.c_str(), game.c_str(), "--data-dir", data.c_str(), "--frame-log", frameLog.c_str(),
          nullptr);
    _exit(127);
  }
  double elapsed = -1.0;
  while (Clock::now() - start < kGiveUp) {
    if (LinesIn(frameLog) >= kFirstShownFrame) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) throw std::runtime_error("the game exited");
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  if (elapsed < 0.0) throw std::runtime_error("no frame presented");
  return elapsed;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  const rollway::bench::BenchFolder work;
  std::vector<double> launches;
  for (auto _ : state) {
    for (int i = 0; i < kLaunches; ++i) {
      launches.push_back(Launch(Game(), work.Path() / "data", work.Path() / "frames"));
    }
  }
  const rollway::Spread spread = rollway::SpreadOf(launches);
  int over = 0;
  for (double ms : launches) over += ms > 150.0 ? 1 : 0;
  state.counters["median_ms"] = spread.median;
  state.counters["p90_ms"] = spread.p90;
  state.counters["worst_ms"] = spread.worst;
  state.counters["over_150ms"] = over;
  std::ostringstream line;
  line << "startup_median_ms=" << spread.median << " startup_p90_ms=" << spread.p90
       << " startup_worst_ms=" << spread.worst << " over_150ms=" << over
       << " launches=" << launches.size();
  rollway::SetResultLine(line.str());
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
