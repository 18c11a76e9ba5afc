#include <csignal>
#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/storage/LeaderboardStore.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

std::vector<std::int64_t> Scores(const std::vector<LeaderboardEntry>& entries) {
  std::vector<std::int64_t> scores;
  for (const auto& entry : entries) scores.push_back(entry.score);
  return scores;
}

class LeaderboardStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / LeaderboardStore::kFileName; }
  testing::TempFolder folder_;
  std::ostringstream problems_;
};

TEST_F(LeaderboardStoreTest, KeepsEachBoardsDistinctScoresBestFirstWithTheirFirstDate) {
  {
    LeaderboardStore store(File(), problems_);
    const std::pair<std::int64_t, std::int64_t> reports[] = {
        {30, 100}, {12, 101}, {30, 102}, {45, 103}, {-5, 104}, {1LL << 40, 105}};
    for (const auto& [score, at] : reports) ASSERT_TRUE(store.Report("main", score, at));
    ASSERT_TRUE(store.Report("other", 999, 106));
  }
  const LeaderboardStore reopened(File(), problems_);
  const auto top = reopened.Top("main", 10);
  EXPECT_EQ(Scores(top), (std::vector<std::int64_t>{1LL << 40, 45, 30, 12, -5}));
  EXPECT_EQ(top[2].reportedAt, 100) << "the date a score was first reached";
  EXPECT_EQ(Scores(reopened.Top("main", 2)), (std::vector<std::int64_t>{1LL << 40, 45}));
  EXPECT_TRUE(reopened.Top("none", 10).empty());
  EXPECT_TRUE(reopened.Top("'; DROP TABLE scores; --", 10).empty());
  EXPECT_EQ(reopened.Top("other", 10).size(), 1u);
  EXPECT_TRUE(problems_.str().empty()) << problems_.str();
}

TEST_F(LeaderboardStoreTest, TheOutboxKeepsEachBoardsBestUntilTheServerHasItAndOutlivesTheStore) {
  using Pending = std::vector<std::pair<std::string, std::int64_t>>;
  const auto outbox = [](const LeaderboardStore& store) {
    Pending pending;
    for (const auto& report : store.Outbox())
      pending.emplace_back(report.leaderboardId, report.score);
    return pending;
  };
  {
    LeaderboardStore store(File(), problems_);
    for (const std::int64_t score : {30, 12, 45}) ASSERT_TRUE(store.Queue("main", score));
    ASSERT_TRUE(store.Queue("other", 7));
    EXPECT_EQ(outbox(store), (Pending{{"main", 45}, {"other", 7}})) << "one report per board";
    store.Delivered("main", 30);  // an answer to an older report covers less than what waits
    EXPECT_EQ(outbox(store), (Pending{{"main", 45}, {"other", 7}}));
  }
  LeaderboardStore reopened(File(), problems_);
  EXPECT_EQ(outbox(reopened), (Pending{{"main", 45}, {"other", 7}}));
  reopened.Delivered("main", 45);
  EXPECT_EQ(outbox(reopened), (Pending{{"other", 7}}));
  reopened.ClearOutbox();
  EXPECT_TRUE(reopened.Outbox().empty());
  EXPECT_TRUE(reopened.Top("main", 10).empty()) << "the outbox is not the device's board";
  EXPECT_TRUE(problems_.str().empty()) << problems_.str();
}

TEST_F(LeaderboardStoreTest, AnUnusableFileFailsEveryReportInsteadOfTheGame) {
  std::filesystem::create_directory(File());  // a folder where the file should be
  LeaderboardStore store(File(), problems_);
  EXPECT_FALSE(store.Usable());
  EXPECT_FALSE(store.Report("main", 10, 1));
  EXPECT_TRUE(store.Top("main", 10).empty());
  EXPECT_FALSE(store.Queue("main", 10));
  EXPECT_TRUE(store.Outbox().empty());
  EXPECT_NE(problems_.str().find("cannot be used"), std::string::npos) << problems_.str();
}

// A child reports scores in a loop and tells each confirmed one; killed at some moment, every
// confirmed report is in the file.
TEST_F(LeaderboardStoreTest, AConfirmedReportSurvivesTheProcessBeingKilled) {
  for (int round = 0; round < 5; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      std::ostringstream ignored;
      LeaderboardStore store(File(), ignored);
      for (std::int64_t score = round * 1'000'000 + 1;; ++score) {
        if (!store.Report("main", score, score)) _exit(1);
        if (write(pipeEnds[1], &score, sizeof score) != sizeof score) _exit(1);
      }
    }
    close(pipeEnds[1]);
    std::int64_t confirmed = 0;
    for (int reads = 0; reads < 200 + 150 * round; ++reads) {
      ASSERT_EQ(read(pipeEnds[0], &confirmed, sizeof confirmed),
                static_cast<ssize_t>(sizeof confirmed));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

    const LeaderboardStore reopened(File(), problems_);
    ASSERT_FALSE(reopened.Top("main", 1).empty());
    EXPECT_GE(reopened.Top("main", 1)[0].score, confirmed) << "round " << round;
  }
}

}  // namespace
}  // namespace rollway
