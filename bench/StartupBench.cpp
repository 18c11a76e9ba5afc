// Launch time of the windowed game: from the exec to its first presented frame, set against a
// bare window (SDL opening the same window with the same GL context and presenting one cleared
// frame) launched in turn with it. A scene's first frame is not shown (Engine::RunFrame), so
// the game's first presented frame is the second line of its frame log; the bare window's is
// its first. Needs a display: run it as `xvfb-run -a bench/StartupBench`; the game it launches
// is this build's, or the one named by ROLLWAY_GAME. Each launch uses the same data folder, as a
// player's would. The last line, `startup_p50_ms=... startup_p90_ms=... bare_window_p90_ms=...
// ratio_p90=...`, is for scripts; first_frame_p90_ms is the wall time of the game's first
// presented frame itself, bare_first_frame_p90_ms the bare window's.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
// The display goes on cleaning up after a closed window once its program has exited (for about
// 50 ms after the bare window's): a launch started at once would pay for it, and in turn that is
// always the game's. Each launch starts on a settled display instead.
constexpr auto kSettle = std::chrono::milliseconds(150);

struct Launched {
  double ms;       // from the exec to the frame
  double frameMs;  // the frame's own wall time
};

// The wall time of the frame logged on line `line`, once the log has that many lines.
std::optional<double> FrameWall(const fs::path& file, int line) {
  std::ifstream in(file);
  std::string text;
  for (int i = 0; i < line; ++i) {
    if (!std::getline(in, text) || in.eof()) return std::nullopt;
  }
  std::istringstream fields(text);
  long frame = 0;
  double wallUs = 0.0;
  fields >> frame >> wallUs;
  return wallUs / 1000.0;
}

std::string Program(const char* variable, const char* built) {
  const char* named = std::getenv(variable);
  return named != nullptr ? named : built;
}

// Times one launch up to the frame logged on line `shownLine`; the program is closed afterwards.
Launched Launch(const std::vector<std::string>& command, const fs::path& frameLog, int shownLine) {
  fs::remove(frameLog);
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  std::optional<Launched> launched;
  while (Clock::now() - start < kGiveUp) {
    if (const std::optional<double> frame = FrameWall(frameLog, shownLine)) {
      launched =
          Launched{std::chrono::duration<double, std::milli>(Clock::now() - start).count(), *frame};
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) throw std::runtime_error(command[0] + " exited");
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  std::this_thread::sleep_for(kSettle);
  if (!launched) throw std::runtime_error("no frame presented by " + command[0]);
  return *launched;
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
  const rollway::bench::BenchFolder work;
  const fs::path frames = work.Path() / "frames";
  const std::vector<std::string> game = {Program("ROLLWAY_GAME", ROLLWAY_GAME), "--data-dir",
                                         (work.Path() / "data").string(), "--frame-log",
                                         frames.string()};
  const std::vector<std::string> bare = {Program("ROLLWAY_BARE_WINDOW", ROLLWAY_BARE_WINDOW),
                                         frames.string()};
  std::vector<double> launches, bareLaunches, firstFrames, bareFirstFrames;
  for (auto _ : state) {
    // In turn, so that a change of load weighs on both alike.
    for (int i = 0; i < kLaunches; ++i) {
      const Launched played = Launch(game, frames, 2);
      launches.push_back(played.ms);
      firstFrames.push_back(played.frameMs);
      const Launched floor = Launch(bare, frames, 1);
      bareLaunches.push_back(floor.ms);
      bareFirstFrames.push_back(floor.frameMs);
    }
  }
  const rollway::Spread spread = rollway::SpreadOf(launches);
  const rollway::Spread floor = rollway::SpreadOf(bareLaunches);
  const rollway::Spread first = rollway::SpreadOf(firstFrames);
  const rollway::Spread bareFirst = rollway::SpreadOf(bareFirstFrames);
  int over = 0;
  for (double ms : launches) over += ms > 150.0 ? 1 : 0;
  state.counters["median_ms"] = spread.median;
  state.counters["p90_ms"] = spread.p90;
  state.counters["worst_ms"] = spread.worst;
  state.counters["bare_p90_ms"] = floor.p90;
  state.counters["ratio_p90"] = spread.p90 / floor.p90;
  state.counters["over_150ms"] = over;
  std::ostringstream line;
  line << "startup_p50_ms=" << spread.median << " startup_p90_ms=" << spread.p90
       << " bare_window_p90_ms=" << floor.p90 << " ratio_p90=" << spread.p90 / floor.p90
       << " bare_window_p50_ms=" << floor.median << " startup_worst_ms=" << spread.worst
       << " first_frame_p90_ms=" << first.p90 << " bare_first_frame_p90_ms=" << bareFirst.p90
       << " over_150ms=" << over << " launches=" << launches.size();
  rollway::SetResultLine(line.str());
}
BENCHMARK(BM_LaunchToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
