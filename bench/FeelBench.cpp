// How the ball answers the player, headless at a fixed 1/60 s: a lane change from a swipe and
// from the arrow keys, a jump, a swipe in the air, and whether the pace of a run still grows and
// stays fair. The figures are the counters, one line per case; the times only say how long the
// runs took to simulate.
//
// Sideways figures, from the frame the touch begins: `within10pct` is when the ball comes within
// 10 % of its final offset (the offset 4 s on), `settled` when it moves less than 0.02 units per
// 0.1 s from then on, `overshoot` how far past the final offset it went (a share of it).
//
// While the ball is measured the obstacles are cleared away as they come, so that nothing but
// the player moves it sideways.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "gameplay/Obstacle.h"
#include "gameplay/PlayerManager.h"
#include "platform/RigidBody.h"
#include "support/Pace.h"
#include "support/RunningGame.h"

namespace {

using namespace rollway;
using bench::RunningGame;
using Side = SdlTouchInput::Side;

constexpr float kFrame = RunningGame::kFrame;
constexpr int kSettleFrames = 240;  // the final offset is the one 4 s after the touch
constexpr int kWindow = 6;          // 0.1 s
constexpr float kStill = 0.02f;     // units per window
constexpr float kTallestBlock = 1.4f;

PlayerManager& Ball(RunningGame& game) {
  return *game.GetEngine().GetScene().FindComponent<PlayerManager>();
}

void Run(RunningGame& game, int frames) {
  for (int i = 0; i < frames; ++i) {
    for (Obstacle* obstacle : game.GetEngine().GetScene().FindComponents<Obstacle>()) {
      game.GetEngine().GetScene().Destroy(obstacle->Object());
    }
    game.Frame();
  }
}

// The ball's sideways offset after each of the next `frames` frames, from where it was.
std::vector<float> Follow(RunningGame& game, int frames) {
  const float from = Ball(game).Object().Position().x;
  std::vector<float> offsets;
  for (int i = 0; i < frames; ++i) {
    Run(game, 1);
    offsets.push_back(Ball(game).Object().Position().x - from);
  }
  return offsets;
}

// As the runner's `swipe`: a finger down at the centre, moved over four frames, lifted.
void Swipe(RunningGame& game, float dx, float dy) {
  ScriptedTouchInput& finger = game.Finger();
  finger.Began(game.GetEngine().GetScreen().TouchCentre());
  for (int i = 0; i < 4; ++i) finger.Moved({dx / 4.0f, dy / 4.0f});
  finger.Ended();
}

float Seconds(std::size_t frames) { return static_cast<float>(frames) * kFrame; }

// First frame from which every later 0.1 s window moves less than `kStill`.
std::size_t SettledAt(const std::vector<float>& x, std::size_t from = 0) {
  std::size_t settled = x.size();
  for (std::size_t i = x.size() - kWindow; i-- > from;) {
    if (std::abs(x[i + kWindow] - x[i]) >= kStill) break;
    settled = i;
  }
  return settled;
}

void ReportSettling(benchmark::State& state, const std::vector<float>& x) {
  const float final = x.back();
  std::size_t near = 0;
  while (near < x.size() && std::abs(x[near] - final) > 0.1f * std::abs(final)) ++near;
  float farthest = 0.0f;
  for (float offset : x) farthest = std::max(farthest, offset * (final < 0.0f ? -1.0f : 1.0f));
  state.counters["within10pct"] = Seconds(near + 1);
  state.counters["settled"] = Seconds(SettledAt(x) + 1);
  state.counters["overshoot"] = (farthest - std::abs(final)) / std::abs(final);
  state.counters["bounceBack"] = farthest - std::abs(final);
  state.counters["offset"] = final;
}

// A swipe of `pixels` towards +x (or -x), at the start of a run or in its second minute, when
// the bot has played it for a minute and let it roll on straight for a second.
void BM_SwipeLaneChange(benchmark::State& state) {
  const float pixels = static_cast<float>(state.range(0));
  const bool secondMinute = state.range(1) != 0;
  for (auto _ : state) {
    RunningGame game(1, secondMinute ? RunningGame::Player::Bot : RunningGame::Player::Nobody);
    if (secondMinute) {
      Run(game, 60 * 60);
      game.StopBot();
      Run(game, 60);
    } else {
      Run(game, 30);
    }
    // Towards the middle, where there is room for the lane.
    const float side = Ball(game).Object().Position().x > 0.5f ? -1.0f : 1.0f;
    Swipe(game, side * pixels, 0.0f);
    ReportSettling(state, Follow(game, kSettleFrames));
    state.counters["forwardSpeed"] = Ball(game).Object().GetComponent<RigidBody>()->Velocity().z;
  }
}
BENCHMARK(BM_SwipeLaneChange)
    ->ArgNames({"pixels", "secondMinute"})
    ->Args({200, 0})
    ->Args({-200, 0})
    ->Args({200, 1})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// An arrow key tapped for `frames` frames.
void BM_KeyTap(benchmark::State& state) {
  for (auto _ : state) {
    RunningGame game(1, RunningGame::Player::Keys);
    Run(game, 30);
    game.Keys().HoldSide(Side::Right);
    const std::vector<float> held = Follow(game, static_cast<int>(state.range(0)));
    game.Keys().ReleaseSide(Side::Right);
    std::vector<float> x = Follow(game, kSettleFrames);
    for (float& offset : x) offset += held.back();
    x.insert(x.begin(), held.begin(), held.end());
    ReportSettling(state, x);
  }
}
BENCHMARK(BM_KeyTap)->ArgName("frames")->Arg(1)->Arg(5)->Arg(8)->Iterations(1);

// An arrow key held for half a second from the left lane: the sideways speed over the last
// quarter second of the hold (mean, and the spread of its 0.1 s windows), and how long after
// the release the ball stops.
void BM_KeyHold(benchmark::State& state) {
  constexpr int kHold = 30;
  constexpr int kSteady = 15;
  for (auto _ : state) {
    RunningGame game(1, RunningGame::Player::Keys);
    Run(game, 30);
    game.Keys().HoldSide(Side::Left);
    Run(game, 1);
    game.Keys().ReleaseSide(Side::Left);
    Run(game, 60);
    game.Keys().HoldSide(Side::Right);
    const std::vector<float> held = Follow(game, kHold);
    game.Keys().ReleaseSide(Side::Right);
    const std::vector<float> after = Follow(game, kSettleFrames);
    float slowest = 1e9f, fastest = 0.0f;
    for (std::size_t i = kSteady; i + kWindow < held.size(); ++i) {
      const float rate = (held[i + kWindow] - held[i]) / Seconds(kWindow);
      slowest = std::min(slowest, rate);
      fastest = std::max(fastest, rate);
    }
    state.counters["rate"] = (held.back() - held[kSteady - 1]) / Seconds(kHold - kSteady);
    state.counters["rateSpread"] = fastest - slowest;
    state.counters["stopsAfterRelease"] = Seconds(SettledAt(after) + 1);
    state.counters["travel"] = held.back() + after.back();
  }
}
BENCHMARK(BM_KeyHold)->Iterations(1);

// A jump swipe from the track: the peak of the ball's underside, its margin over the tallest
// block and the time in the air; then a swipe at the top of a second jump, against the same
// swipe on the ground.
void BM_Jump(benchmark::State& state) {
  for (auto _ : state) {
    RunningGame game(1, RunningGame::Player::Nobody);
    PlayerManager& ball = Ball(game);
    const float radius = ball.Object().Position().y;
    Run(game, 60);
    Swipe(game, 0.0f, 200.0f);
    int frames = 0;
    float peak = 0.0f;
    Run(game, 2);  // the finger's first move jumps
    do {
      Run(game, 1);
      ++frames;
      peak = std::max(peak, ball.Object().Position().y - radius);
    } while (!ball.IsCollide() && frames < 600);
    state.counters["peakUnderside"] = peak;
    state.counters["marginOverTallest"] = peak - kTallestBlock;
    state.counters["airtime"] = Seconds(frames + 1);

    Run(game, 60);
    Swipe(game, 200.0f, 0.0f);
    const float ground = Follow(game, kSettleFrames).back();
    Swipe(game, 0.0f, 200.0f);
    Run(game, 2 + frames / 2 - 3);  // the swipe's moves come at the top
    Swipe(game, -200.0f, 0.0f);
    const float air = Follow(game, kSettleFrames).back();
    state.counters["airSwipeOffset"] = air;
    state.counters["airToGround"] = -air / ground;
  }
}
BENCHMARK(BM_Jump)->Iterations(1);

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seeds 1 to 5: the median forward speed near score 300 against score 0 and the median of the
// obstacles passed before the first game over, as the bot plays; and the latest first hit of an
// idle ball.
void BM_PaceAndFairness(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> ratios, passed;
    double latestHit = 0.0;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
      const bench::Pace pace = bench::PlayForPace(seed);
      ratios.push_back(pace.speedAt[2] / pace.speedAt[0]);
      passed.push_back(static_cast<double>(pace.passedBeforeGameOver));
      latestHit = std::max(latestHit, bench::RunIdle(seed).firstHitSeconds);
    }
    state.counters["speed300to0"] = Median(ratios);
    state.counters["passedBeforeGameOver"] = Median(passed);
    state.counters["idleFirstHit"] = latestHit;
  }
}
BENCHMARK(BM_PaceAndFairness)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
