// How the pace of a run grows, as the bot plays it, one seed per run: the obstacles passed
// before the first game over, the mean forward speed near scores 0, 100, 300 and 1000 (game
// overs are continued), and how long a ball that nobody steers lasts. The figures are the
// counters; the times only say how long the runs took to simulate.

#include <array>
#include <cstdint>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "gameplay/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/RigidBody.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"
#include "support/RunningGame.h"

namespace {

using namespace rollway;
using bench::RunningGame;

constexpr std::array<int, 4> kScores = {0, 100, 300, 1000};
constexpr int kBand = 50;       // speed near score S: the mean while the score is from S to S + 50
constexpr float kRunUp = 2.0f;  // seconds from standstill left out of score 0
constexpr std::int64_t kMaxFrames = 60 * 60 * 40;  // forty minutes of play at most

struct Mean {
  double sum = 0.0;
  std::int64_t count = 0;
  double Value() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
};

void BM_AutoplayPace(benchmark::State& state) {
  const auto seed = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    RunningGame game(seed);
    Engine& engine = game.GetEngine();
    const Scene& scene = engine.GetScene();
    std::array<Mean, kScores.size()> speeds{};
    std::int64_t passedBeforeGameOver = -1;
    double seconds = 0.0;
    for (std::int64_t frame = 0; frame < kMaxFrames; ++frame) {
      game.Frame();
      const auto* score = scene.FindComponent<ScoreManager>();
      const auto* ui = scene.FindComponent<UIManager>();
      if (passedBeforeGameOver < 0 && ui->isGameOver) {
        // Every star is worth ten points; the rest of the score is obstacles passed.
        passedBeforeGameOver = score->score - 10 * scene.FindComponent<StarManager>()->stars;
      }
      if (engine.GetClock().TimeScale() == 0.0f) continue;
      seconds += engine.GetClock().DeltaTime();
      const auto* ball = scene.FindComponent<PlayerManager>();
      const float forward = ball->Object().GetComponent<RigidBody>()->Velocity().z;
      for (std::size_t i = 0; i < kScores.size(); ++i) {
        const bool near = std::abs(score->score - kScores[i]) < kBand;
        if (near && (kScores[i] > 0 || seconds > kRunUp)) {
          speeds[i].sum += forward;
          ++speeds[i].count;
        }
      }
      if (score->score >= kScores.back() + kBand && passedBeforeGameOver >= 0) break;
    }
    state.counters["passedBeforeGameOver"] = static_cast<double>(passedBeforeGameOver);
    for (std::size_t i = 0; i < kScores.size(); ++i) {
      state.counters["speedAt" + std::to_string(kScores[i])] = speeds[i].Value();
    }
    state.counters["minutesPlayed"] = seconds / 60.0;
  }
}
BENCHMARK(BM_AutoplayPace)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

// Nobody touches the screen: the ball runs into whatever comes until its attempts are spent.
void BM_IdleBallLifetime(benchmark::State& state) {
  const auto seed = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    RunningGame game(seed, RunningGame::Player::Nobody);
    Engine& engine = game.GetEngine();
    for (std::int64_t frame = 0; frame < kMaxFrames; ++frame) {
      game.Frame();
      if (engine.GetScene().FindComponent<UIManager>()->isGameOver) break;
    }
    state.counters["seconds"] = engine.GetClock().TimeSinceLevelLoad();
    state.counters["ballZ"] =
        engine.GetScene().FindComponent<PlayerManager>()->Object().Position().z;
  }
}
BENCHMARK(BM_IdleBallLifetime)->DenseRange(1, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
