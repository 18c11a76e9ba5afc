// Launch time of the windowed game: from the exec to its first presented frame, which is when
// the first line of its frame log appears. Needs a display: run it as `xvfb-run -a
// bench/StartupBench`. Each launch uses the same data folder, as a player's would.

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

#include "support/Spread.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 20;
constexpr auto kGiveUp = std::chrono::seconds(10);

bool HasFirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  return std::getline(in, line) && !in.eof();
}

// Milliseconds from the exec to the first presented frame; the game is closed afterwards.
double Launch(const fs::path& data, const fs::path& frameLog) {
  fs::remove(frameLog);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    execl(ROLLWAY_GAME, ROLLWAY_GAME, "--data-dir", data.c_str(), "--frame-log", frameLog.c_str(),
          nullptr);
    _exit(127);
  }
  double elapsed = -1.0;
  while (Clock::now() - start < kGiveUp) {
    if (HasFirstLine(frameLog)) {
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
  std::string folder = (fs::temp_directory_path() / "rollway-startup-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const fs::path work = folder;
  std::vector<double> launches;
  for (auto _ : state) {
    for (int i = 0; i < kLaunches; ++i) launches.push_back(Launch(work / "data", work / "frames"));
  }
  fs::remove_all(work);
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
