/*
 * Turns a leaderboard store into a text record and back, and feeds the decoder records that are
 * partly or wholly wrong. The stores live in memory, and results are compared through their top
 * scores and outbox.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "host/storage/LeaderboardRecord.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {
namespace {

using Pending = std::vector<std::pair<std::string, std::int64_t>>;

// Reduces the outbox to board and score pairs, which can be compared with a literal list.
Pending OutboxOf(const LeaderboardStore& store) {
  Pending pending;
  for (const auto& report : store.Outbox())
    pending.emplace_back(report.leaderboardId, report.score);
  return pending;
}

TEST(LeaderboardRecordTest, AStoreWrittenToARecordComesBackWhole) {
  std::ostringstream problems;
  LeaderboardStore store(":memory:", problems);
  store.Report("main", 30, 100);
  store.Report("main", 1LL << 40, 101);
  store.Report("other \"quoted\"", 7, 102);
  store.Queue("main", 30);
  int changes = 0;
  // Registered after four calls have changed the store, so just the report of 31 and the delivery
  // are counted.
  store.OnChange([&changes] { ++changes; });
  store.Report("main", 31, 103);
  store.Delivered("main", 30);
  EXPECT_EQ(changes, 2) << "each committed change is told";

  LeaderboardStore restored(":memory:", problems);
  EXPECT_TRUE(RestoreLeaderboard(EncodeLeaderboard(store), restored));
  const auto top = restored.Top("main", 10);
  // The three are 2^40, 31 and 30. The last keeps its date of 100, and 2^40 shows that scores
  // wider than 32 bits survive.
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].score, 1LL << 40);
  EXPECT_EQ(top[2].reportedAt, 100);
  EXPECT_EQ(restored.Top("other \"quoted\"", 10).size(), 1u);
  EXPECT_TRUE(OutboxOf(restored).empty());
  EXPECT_TRUE(problems.str().empty()) << problems.str();
}

TEST(LeaderboardRecordTest, WhatIsNotARecordIsLeftOutAndSaidSo) {
  const struct {
    const char* record;
    bool whole;
    std::size_t scores;
    Pending outbox;
  } cases[] = {
      {R"({"scores":[["main",5,1]],"outbox":[["main",5]]})", true, 1, {{"main", 5}}},
      {R"({"scores":[["main","5",1],["main",6,1,9],[7,7,7],["main",8,2]],"outbox":[]})",
       false,
       1,
       {}},
      {R"({"scores":[["main",5,1]]})", false, 1, {}},
      {R"({"scores":{},"outbox":[["main",1.5],["main",4]]})", false, 0, {{"main", 4}}},
      {"not json", false, 0, {}},
      {"[]", false, 0, {}},
  };
  // A bad row costs only itself: in the second record a text score, a fourth element and a numeric
  // board name are dropped, while ["main",8,2] stays. The result is false although one score was
  // restored.
  for (const auto& c : cases) {
    std::ostringstream problems;
    LeaderboardStore store(":memory:", problems);
    EXPECT_EQ(RestoreLeaderboard(c.record, store), c.whole) << c.record;
    EXPECT_EQ(store.Top("main", 10).size(), c.scores) << c.record;
    EXPECT_EQ(OutboxOf(store), c.outbox) << c.record;
  }
}

}  // namespace
}  // namespace rollway
