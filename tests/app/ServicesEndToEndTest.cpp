/*
 * Plays scripted sessions and checks what they ask of the leaderboard, sharing, sign-in and
 * analytics services. `Run` writes the script, starts the game headless and leaves a log and a
 * JSON summary, which `Log`, `Summary` and `Services` read back from disk on each call. The runs
 * of one test share a data folder, so a second `Run` is a later launch by the same player. Its log
 * and summary use the same paths, so values of the first run have to be fetched before it.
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

namespace fs = std::filesystem;

// The leaderboard, sharing and service start-up as a player meets them, on a fresh data folder.
class ServicesEndToEndTest : public ::testing::Test {
 protected:
  // Seven seconds of play: the ball rolls past an obstacle or two.
  static constexpr const char* kPlayThenPause = "wait 2\npress Play\nwait 420\npress Pause\n";

  int Run(const std::string& script, std::vector<std::string> extra = {}) {
    const fs::path scriptFile = folder_.Path() / "script.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        "--script", scriptFile.string(), "--data-dir", Data().string(),
        "--log",    LogFile().string(),  "--summary",  SummaryFile().string()};
    // The extra options come after the common ones, so a test can add to the command line without
    // repeating it.
    args.insert(args.end(), extra.begin(), extra.end());
    errors_.str("");
    return RunHeadless(args, errors_);
  }
  fs::path Data() const { return folder_.Path() / "data"; }
  fs::path LogFile() const { return folder_.Path() / "log.txt"; }
  fs::path SummaryFile() const { return folder_.Path() / "summary.json"; }
  nlohmann::json Summary() const { return testing::ReadSummary(SummaryFile()); }
  std::string Log() const { return testing::ReadFile(LogFile()); }
  std::vector<std::string> Services() const {
    return Summary()["services"].get<std::vector<std::string>>();
  }

  testing::TempFolder folder_;
  std::ostringstream errors_;
};

TEST_F(ServicesEndToEndTest, APauseReportsTheBestAfterTheSignInAndTheLeaderboardOpens) {
  ASSERT_EQ(Run(std::string(kPlayThenPause) + "wait 2\npress Leaderboard\nwait 2\n"), 0)
      << errors_.str();
  const std::string log = Log();
  const auto signedIn = log.find("Authenticate: true\n");
  ASSERT_NE(signedIn, std::string::npos) << log;
  // The search starts at the sign-in, so a report made before it would not count.
  EXPECT_NE(log.find("ReportScore: true\n", signedIn), std::string::npos) << log;

  const nlohmann::json summary = Summary();
  // The larger of the two is the best score, whether or not the run has already raised `maxScore`.
  const int best = std::max(summary["score"].get<int>(), summary["maxScore"].get<int>());
  // With a best of 0 the checks below would say nothing about a score earned in play.
  ASSERT_GT(best, 0) << "the run scored";
  const std::vector<std::string> calls = Services();
  const std::vector<std::string> expected = {
      "games.reportScore " + std::to_string(best) + " rollway_best_scores",
      "games.setDefaultLeaderboard rollway_best_scores", "games.showLeaderboard"};
  // Guards the `end() - 3` below, which would step out of a shorter list. Only the last three
  // calls are compared, so start-up may make others before them.
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), expected);
  EXPECT_EQ(summary["ui"]["LeaderboardScreen"]["active"], true);

  // No run is played this time, so the score in the first row of the list can only come from what
  // the first launch kept.
  ASSERT_EQ(Run("wait 2\npress Leaderboard\nwait 2\npress LeaderboardClose\nwait 2\n"), 0)
      << "the next launch lists the kept score: " << errors_.str();
  EXPECT_EQ(Summary()["ui"]["LeaderboardScore1"]["text"], std::to_string(best));
  EXPECT_EQ(Summary()["ui"]["LeaderboardScreen"]["active"], false);
}

TEST_F(ServicesEndToEndTest, TheLeaderboardButtonOfflineSaysWhyItOpensNothing) {
  ASSERT_EQ(Run("wait 2\npress Leaderboard\nwait 2\n", {"--offline"}), 0) << errors_.str();
  const nlohmann::json summary = Summary();
  EXPECT_EQ(summary["ui"]["Toast"]["text"], "The leaderboard needs a connection") << summary;
  EXPECT_EQ(summary["ui"]["LeaderboardScreen"]["active"], false);
  // Covers all calls with the "games." prefix, so an attempt to report a score offline would fail
  // here too.
  for (const std::string& call : Services()) EXPECT_FALSE(call.starts_with("games.")) << call;
}

TEST_F(ServicesEndToEndTest, ShareLeavesAPictureInTheDataFolderAndOneShareWithTheScore) {
  ASSERT_EQ(Run(std::string(kPlayThenPause) + "wait 2\npress Share\nwait 10\n"), 0)
      << errors_.str();
  const nlohmann::json summary = Summary();
  // Stops the test on a wrong count, because the first share is read right after.
  ASSERT_EQ(summary["shares"].size(), 1u) << summary["shares"];
  const nlohmann::json& share = summary["shares"][0];
  const int best = std::max(summary["score"].get<int>(), summary["maxScore"].get<int>());
  EXPECT_NE(share["text"].get<std::string>().find(std::to_string(best)), std::string::npos);
  EXPECT_EQ(share["path"], (Data() / "share.png").string());
  EXPECT_EQ(share["mime"], "image/png");
  EXPECT_EQ(share["chooser"], true);
  EXPECT_EQ(share["link"], "");
  EXPECT_EQ(share["subject"], "");
  EXPECT_EQ(share["title"], "");
  const std::string png = testing::ReadFile(Data() / "share.png");
  // The first four bytes of the PNG signature show that a picture was written and not just an
  // empty file.
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
}

TEST_F(ServicesEndToEndTest, OptionsSteerTheSignInAndTheAnalyticsStatus) {
  ASSERT_EQ(Run(kPlayThenPause, {"--signin", "fail", "--analytics-status", "Unavailable Now"}), 0)
      << errors_.str();
  const std::string log = Log();
  EXPECT_NE(log.find("Authenticate: false\n"), std::string::npos);
  // Searched without a result after the colon, so that a failed report would be found as well as a
  // successful one.
  EXPECT_EQ(log.find("ReportScore: "), std::string::npos) << "signed out: nothing reported";
  EXPECT_NE(log.find("[error] Could not resolve all Analytics dependencies: Unavailable Now\n"),
            std::string::npos)
      << log;
  // With the dependencies unresolved, collection must not be switched on.
  for (const std::string& call : Services()) EXPECT_NE(call, "analytics.enableCollection true");

  // A value that `--signin` does not know is a usage error: status 2, with the option named on the
  // error stream.
  EXPECT_EQ(Run("", {"--signin", "maybe"}), 2);
  EXPECT_NE(errors_.str().find("--signin"), std::string::npos) << errors_.str();
}

}  // namespace
}  // namespace rollway
