/*
 * Checks the start and end of each leaderboard span against fixed moments in seconds since 1970,
 * including moments at the edges of a week and before the epoch.
 */
#include <gtest/gtest.h>

#include "host/services/SpanTimes.h"

namespace rollway {
namespace {

// 2026-12-24 was a Thursday.
constexpr std::int64_t kThursday = 1798070400;  // 2026-12-24T00:00:00Z
constexpr std::int64_t kDay = 86400;

TEST(SpanTimesTest, DaysAndIsoWeeksStartAtMidnightUtcAndWeeksOnMonday) {
  const struct {
    const char* what;
    std::int64_t now;
    std::int64_t dayStart;
    std::int64_t weekStart;
  } cases[] = {
      {"Thursday noon", kThursday + kDay / 2, kThursday, kThursday - 3 * kDay},
      {"the Monday's first second", kThursday - 3 * kDay, kThursday - 3 * kDay,
       kThursday - 3 * kDay},
      {"the Sunday's last second", kThursday + 4 * kDay - 1, kThursday + 3 * kDay,
       kThursday - 3 * kDay},
      {"1 January 1970, a Thursday", 10, 0, -3 * kDay},
      {"before 1970", -1, -kDay, -3 * kDay},
  };
  // For -1, the last second of 1969, the day starts at -86400 and its week on Monday at -259200.
  // Plain integer division would round -1 / 86400 to 0 and give the wrong day.
  for (const auto& c : cases) {
    EXPECT_EQ(SpanStart(BoardSpan::Today, c.now), c.dayStart) << c.what;
    EXPECT_EQ(SpanEnd(BoardSpan::Today, c.now), c.dayStart + kDay) << c.what;
    EXPECT_EQ(SpanStart(BoardSpan::ThisWeek, c.now), c.weekStart) << c.what;
    EXPECT_EQ(SpanEnd(BoardSpan::ThisWeek, c.now), c.weekStart + 7 * kDay) << c.what;
    EXPECT_EQ(SpanStart(BoardSpan::AllTime, c.now), 0) << c.what;
    // The all-time span is open-ended, so there is no end to compare.
    EXPECT_FALSE(SpanEnd(BoardSpan::AllTime, c.now)) << c.what;
  }
}

}  // namespace
}  // namespace rollway
