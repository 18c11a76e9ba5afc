/*
 * Checks three pieces that need neither a server nor Redis: the labels and ends of day and week
 * periods, the packing of a score and its time into one sortable number, and the parsing of Redis
 * URLs. The cases sit mostly at edges, such as year ends, the largest score and ports just out of
 * range.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "server/ScoreOrder.h"
#include "server/SpanPeriod.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {
namespace {

using protocol::Span;

TEST(SpanPeriodTest, DaysAreUtcDatesAndWeeksAreIsoWeeks) {
  struct Case {
    long long now;
    Span span;
    int back;
    const char* label;
    const char* end;
  };
  // An ISO week belongs to the year that holds its Thursday. Friday 2027-01-01 follows Thursday
  // 2026-12-31, so it is in 2026-W53; Monday 2024-12-30 comes before Thursday 2025-01-02 and opens
  // 2025-W01.
  const Case cases[] = {
      {1798243190, Span::Day, 0, "2026-12-25", "2026-12-26T00:00:00Z"},  // Fri 23:59:50
      {1798243190, Span::Day, 2, "2026-12-23", "2026-12-24T00:00:00Z"},
      {1798243190, Span::Week, 0, "2026-W52", "2026-12-28T00:00:00Z"},
      {1798761600, Span::Week, 0, "2026-W53", "2027-01-04T00:00:00Z"},  // Fri 2027-01-01
      {1798761600, Span::Week, 1, "2026-W52", "2026-12-28T00:00:00Z"},
      {1609632000, Span::Week, 0, "2020-W53", "2021-01-04T00:00:00Z"},  // Sun 2021-01-03
      {1735516800, Span::Week, 0, "2025-W01", "2025-01-06T00:00:00Z"},  // Mon 2024-12-30
      {1735516799, Span::Week, 0, "2024-W52", "2024-12-30T00:00:00Z"},  // a second before
      {1709164800, Span::Day, 0, "2024-02-29", "2024-03-01T00:00:00Z"},
  };
  for (const Case& c : cases) {
    const SpanPeriod period = SpanPeriod::Of(c.span, c.now, c.back);
    EXPECT_EQ(period.label, c.label) << c.now;
    EXPECT_EQ(UtcTimeText(period.endSeconds), c.end) << c.now;
  }
}

TEST(ScoreOrderTest, HigherScoresThenEarlierTimesComeFirst) {
  const auto number = [](long long score, long long time) {
    return std::stod(score_order::Encode(score, time));
  };
  EXPECT_GT(number(2, 1900000000), number(1, 1600000000));
  EXPECT_GT(number(5, 1600000000), number(5, 1600000001));
  // A double holds integers exactly up to 53 bits. The score sits above 32 lower bits, and 2097151
  // fills 21, so one second still makes a difference at the top.
  EXPECT_GT(number(2097151, 1600000000), number(2097151, 1600000001)) << "exact at the top";
  EXPECT_EQ(score_order::Decode(score_order::Encode(2097151, 1900000000)), 2097151);
  EXPECT_EQ(score_order::Decode(score_order::Encode(0, 1000)), 0) << "times before 2020 clamp";
  // Exponent notation must be read too; the shift drops the lower 32 bits and leaves 1047737.
  EXPECT_EQ(score_order::Decode("4.5e15"), 4500000000000000 >> 32);
  EXPECT_EQ(score_order::Decode("garbage"), -1);
}

TEST(RedisUrlTest, NodesAndClustersAreReadAndMistakesNamed) {
  const RedisUrl node = RedisUrl::Parse("redis://127.0.0.1:6379");
  EXPECT_FALSE(node.cluster);
  EXPECT_EQ(node.nodes.at(0).host, "127.0.0.1");
  EXPECT_EQ(node.nodes.at(0).port, 6379);
  const RedisUrl cluster = RedisUrl::Parse("redis-cluster://a:7000,b:7001,[::1]:7002");
  EXPECT_TRUE(cluster.cluster);
  ASSERT_EQ(cluster.nodes.size(), 3u);
  EXPECT_EQ(cluster.nodes[2].host, "::1");
  // Ports 0 and 65536 lie just outside the valid range, a list of nodes needs the cluster scheme,
  // and a trailing comma leaves an empty node.
  for (const char* bad : {"", "http://a:1", "redis://a", "redis://a:0", "redis://a:65536",
                          "redis://a:1,b:2", "redis-cluster://a:1,", "redis://:5"}) {
    EXPECT_THROW(RedisUrl::Parse(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace rollway::server
