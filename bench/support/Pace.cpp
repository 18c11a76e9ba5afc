/*
 * Plays whole runs frame by frame, without waiting for real time, and reads the results from the
 * scene's components after each frame. PlayForPace lets the bot play and gathers forward speed
 * into one running mean per score in kScores; RunIdle leaves the ball alone and notes when it is
 * first hit and when the game ends. Both stop at kMaxFrames if their own end never comes.
 */
#include "support/Pace.h"

#include <cstdlib>

#include "gameplay/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/RigidBody.h"
#include "presentation/UIManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"
#include "support/RunningGame.h"

namespace rollway::bench {
namespace {

constexpr int kBand = 50;       // speed near score S: the mean while the score is from S to S + 50
constexpr float kRunUp = 2.0f;  // seconds from standstill left out of score 0
constexpr std::int64_t kMaxFrames = 60 * 60 * 40;  // forty minutes of play at most

struct Mean {
  double sum = 0.0;
  std::int64_t count = 0;
  // A score that was never reached has no samples and reports 0 instead of dividing by zero.
  double Value() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
};

}  // namespace

Pace PlayForPace(std::uint32_t seed) {
  RunningGame game(seed);
  Engine& engine = game.GetEngine();
  const Scene& scene = engine.GetScene();
  std::array<Mean, Pace::kScores.size()> speeds{};
  Pace pace;
  double seconds = 0.0;
  for (std::int64_t frame = 0; frame < kMaxFrames; ++frame) {
    game.Frame();
    const auto* score = scene.FindComponent<ScoreManager>();
    const auto* ui = scene.FindComponent<UIManager>();
    // The negative start value marks "not yet", so only the first game over is recorded.
    if (pace.passedBeforeGameOver < 0 && ui->isGameOver) {
      // Every star is worth ten points; the rest of the score is obstacles passed.
      pace.passedBeforeGameOver = score->score - 10 * scene.FindComponent<StarManager>()->stars;
    }
    // Frames with time stopped, as on a menu, count neither as play time nor as speed samples.
    if (engine.GetClock().TimeScale() == 0.0f) continue;
    seconds += engine.GetClock().DeltaTime();
    const auto* ball = scene.FindComponent<PlayerManager>();
    const float forward = ball->Object().GetComponent<RigidBody>()->Velocity().z;
    for (std::size_t i = 0; i < Pace::kScores.size(); ++i) {
      // The band reaches to both sides: for 100 it takes scores from 51 to 149. Score 0 also waits
      // out the run-up, so that the standing start does not pull its mean down.
      const bool near = std::abs(score->score - Pace::kScores[i]) < kBand;
      if (near && (Pace::kScores[i] > 0 || seconds > kRunUp)) {
        speeds[i].sum += forward;
        ++speeds[i].count;
      }
    }
    // The last band ends at 1050; play goes on past it until a game over has been seen.
    if (score->score >= Pace::kScores.back() + kBand && pace.passedBeforeGameOver >= 0) break;
  }
  for (std::size_t i = 0; i < Pace::kScores.size(); ++i) pace.speedAt[i] = speeds[i].Value();
  pace.minutesPlayed = seconds / 60.0;
  return pace;
}

IdleRun RunIdle(std::uint32_t seed) {
  RunningGame game(seed, RunningGame::Player::Nobody);
  Engine& engine = game.GetEngine();
  const Scene& scene = engine.GetScene();
  IdleRun run;
  for (std::int64_t frame = 0; frame < kMaxFrames; ++frame) {
    game.Frame();
    const auto* player = scene.FindComponent<PlayerManager>();
    // Fewer than 10 attempts means the first one is gone; the negative time keeps later hits from
    // replacing it.
    if (run.firstHitSeconds < 0.0 && player->attempts < 10.0f) {
      run.firstHitSeconds = engine.GetClock().TimeSinceLevelLoad();
    }
    if (scene.FindComponent<UIManager>()->isGameOver) break;
  }
  run.seconds = engine.GetClock().TimeSinceLevelLoad();
  run.ballZ = scene.FindComponent<PlayerManager>()->Object().Position().z;
  return run;
}

}  // namespace rollway::bench
