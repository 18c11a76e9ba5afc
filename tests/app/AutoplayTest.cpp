/*
 * Plays the game headless with the bot and judges it by its log and summary files. One test plays
 * the same seed twice and compares the whole output, then checks that the run got somewhere; the
 * other compares runs with and without `--continue` by counting game overs.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "support/FileText.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

using testing::ReadFile;

// A minute of play by the bot, on a fresh data folder.
std::string PlayAMinute(const testing::TempFolder& folder, const std::string& name) {
  // Each name has its own data folder, so nothing stored by the first run can alter the second.
  const auto data = folder.Path() / name;
  const auto log = folder.Path() / (name + ".log");
  const auto summary = folder.Path() / (name + ".json");
  std::ostringstream errors;
  const std::vector<std::string> args = {"--running", "--autoplay", "--frames",   "3600",
                                         "--seed",    "1",          "--data-dir", data.string(),
                                         "--log",     log.string(), "--summary",  summary.string()};
  // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
  EXPECT_EQ(RunHeadless(args, errors), 0) << errors.str();
  return ReadFile(log) + "\n--summary--\n" + ReadFile(summary);
}

TEST(AutoplayTest, AMinuteOfPlayRepeatsExactlyAndGetsFar) {
  testing::TempFolder folder;
  const std::string first = PlayAMinute(folder, "first");
  EXPECT_EQ(PlayAMinute(folder, "second"), first) << "same seed, same script: the same run";

  EXPECT_NE(first.find("Spawned: "), std::string::npos);
  // The line break is part of the search: without it the star callback, whose name begins the same
  // way, would satisfy this check as well.
  EXPECT_NE(first.find("Event published. Callback: Game (ScoreManager) => IncrementScore\n"),
            std::string::npos)
      << "obstacles were passed";
  EXPECT_NE(first.find("Event published. Callback: Game (ScoreManager) => IncrementScoreByStar"),
            std::string::npos)
      << "stars were taken";
  // Guards against two runs that are equal only because the ball hardly moved.
  EXPECT_GT(testing::ReadSummary(folder.Path() / "first.json")["ball"]["z"].get<float>(), 500.0f);
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(AutoplayTest, WithContinueTheBotSaysSaveMeAfterEveryGameOver) {
  testing::TempFolder folder;
  const std::string gameOver = "Event published. Callback: Canvas (UIManager) => SetGameOverTrue";
  // Both passes use the same data folder and file names, so the second starts with what the first
  // stored, and each log must be read within its own pass.
  for (const bool carryOn : {false, true}) {
    SCOPED_TRACE(carryOn ? "--continue" : "without");
    const auto log = folder.Path() / "log.txt";
    const auto summary = folder.Path() / "summary.json";
    std::vector<std::string> args = {"--running",  "--autoplay",
                                     "--frames",   "20000",
                                     "--data-dir", (folder.Path() / "data").string(),
                                     "--log",      log.string(),
                                     "--summary",  summary.string()};
    if (carryOn) args.push_back("--continue");
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(args, errors), 0) << errors.str();
    const std::string text = ReadFile(log);
    if (carryOn) {
      // One game over would mean that the bot never continued; two prove that play went on after
      // the first. The upper bound catches a run that keeps ending right after it continues.
      EXPECT_GE(Count(text, gameOver), 2) << "a run that went on past its first game over";
      EXPECT_LT(Count(text, gameOver), 20);
    } else {
      EXPECT_EQ(Count(text, gameOver), 1);
      EXPECT_EQ(testing::ReadSummary(summary)["isGameOver"], true) << "left at the game over";
    }
  }
}

}  // namespace
}  // namespace rollway
