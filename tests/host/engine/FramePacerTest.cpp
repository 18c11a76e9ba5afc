#include <chrono>

#include <gtest/gtest.h>

#include "host/engine/FramePacer.h"

namespace rollway {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, DeadlinesStayOnTheGridWhateverEachWaitOversleeps) {
  FramePacer pacer;
  const Clock::time_point start{1s};
  const auto period = std::chrono::duration_cast<Clock::duration>(1.0s / 60.0);
  Clock::time_point deadline = pacer.NextDeadline(start, 60.0);
  EXPECT_EQ(deadline, start + period);
  for (int frame = 2; frame <= 600; ++frame) {
    // Each frame ends a little after the last wake-up: frame work plus the sleep's slack.
    const Clock::time_point now = deadline + 3ms + std::chrono::microseconds(frame % 7 * 100);
    deadline = pacer.NextDeadline(now, 60.0);
  }
  EXPECT_EQ(deadline, start + period * 600) << "600 frames in exactly 10 s";
}

TEST(FramePacerTest, ALateFrameOrANewRateStartsAfreshInsteadOfRushing) {
  FramePacer pacer;
  const auto menu = std::chrono::duration_cast<Clock::duration>(1.0s / 30.0);
  const auto play = std::chrono::duration_cast<Clock::duration>(1.0s / 60.0);
  const Clock::time_point start{1s};
  Clock::time_point deadline = pacer.NextDeadline(start, 30.0);

  // Behind by less than a period: the next frame starts at once and the grid holds.
  const Clock::time_point slightlyLate = deadline + menu + menu / 2;
  EXPECT_EQ(pacer.NextDeadline(slightlyLate, 30.0), start + menu * 2);

  // A stall of a second: no burst of frames to catch up.
  const Clock::time_point stalled = start + 2s;
  EXPECT_EQ(pacer.NextDeadline(stalled, 30.0), stalled);
  EXPECT_EQ(pacer.NextDeadline(stalled + 1ms, 30.0), stalled + menu);

  // Play starts: the 60 fps grid starts where the menu's ended.
  const Clock::time_point playing = stalled + menu + 2ms;
  EXPECT_EQ(pacer.NextDeadline(playing, 60.0), playing + play);
}

}  // namespace
}  // namespace rollway
