#pragma once

#include <array>
#include <cstdint>

namespace rollway::bench {

// How the pace of a run grows, as the bot plays it from a fresh start: the obstacles passed
// before the first game over and the mean forward speed near scores 0, 100, 300 and 1000 (game
// overs are continued).
struct Pace {
  static constexpr std::array<int, 4> kScores = {0, 100, 300, 1000};
  std::int64_t passedBeforeGameOver = -1;
  std::array<double, kScores.size()> speedAt{};
  double minutesPlayed = 0.0;
};
Pace PlayForPace(std::uint32_t seed);

// A ball that nobody steers, until its attempts are spent.
struct IdleRun {
  double firstHitSeconds = -1.0;  // when it first lost an attempt
  double seconds = 0.0;           // when the game was over
  float ballZ = 0.0f;
};
IdleRun RunIdle(std::uint32_t seed);

}  // namespace rollway::bench
