/*
 * Plays scripted games through the headless runner and checks them by exit status, summary and
 * log. Runs within a test share one data folder, so a later run starts a new game but finds the
 * preferences saved by an earlier one. They also share the output paths, so a run's summary and
 * log are read before the next run.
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

// A whole run from a fresh menu to a game over, through "Save Me", a pause and a restart.
class EndToEndTest : public ::testing::Test {
 protected:
  // Plays for ten seconds, then jumps over the right-hand curb again and again: every fall costs
  // an attempt until the run is over.
  static std::string ToGameOver() {
    std::string script = "wait 2\npress Play\nwait 600\n";
    for (int fall = 0; fall < 12; ++fall) script += "swipe up\nswipe right 2400\nwait 100\n";
    return script;
  }

  int Run(const std::string& script, std::vector<std::string> extra = {}) {
    const auto scriptFile = folder_.Path() / "script.txt";
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before the runner opens it.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {
        "--script", scriptFile.string(), "--data-dir", Data(),
        "--log",    LogFile().string(),  "--summary",  SummaryFile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream errors;
    const int status = RunHeadless(args, errors);
    // A press that could not be carried out leaves the status at 0 and is reported only here.
    EXPECT_EQ(errors.str(), "");
    return status;
  }

  std::string Data() const { return (folder_.Path() / "data").string(); }
  std::filesystem::path LogFile() const { return folder_.Path() / "log.txt"; }
  std::filesystem::path SummaryFile() const { return folder_.Path() / "summary.json"; }
  nlohmann::json Summary() const { return testing::ReadSummary(SummaryFile()); }
  std::string Log() const { return ReadFile(LogFile()); }

  testing::TempFolder folder_;
};

TEST_F(EndToEndTest, SaveMeResumesTheRunWithTenMoreAttempts) {
  ASSERT_EQ(Run(ToGameOver()), 0);
  auto over = Summary();
  EXPECT_EQ(over["isGameOver"], true) << over;
  EXPECT_EQ(over["attempts"], 0);
  EXPECT_EQ(over["ui"]["Label"]["active"], true) << over;
  EXPECT_EQ(over["ui"]["Label"]["text"], "Save Me") << over;

  // Being over is not carried into a new run, so the whole script is played again before "Save
  // Me", the Play button's label at that point, can be pressed.
  ASSERT_EQ(Run(ToGameOver() + "press Play\nwait 30\n"), 0);
  auto saved = Summary();
  EXPECT_EQ(saved["isGameOver"], false);
  EXPECT_EQ(saved["attempts"], 10) << saved;
  EXPECT_EQ(saved["timeScale"], 1);
}

TEST_F(EndToEndTest, TheBestScoreAndStarsAreSavedAndLoadedByTheNextLaunch) {
  ASSERT_EQ(
      Run(ToGameOver() + "press Play\nwait 120\npress Pause\nwait 2\npress Restart\nwait 5\n"), 0);
  const std::string log = Log();
  const auto saved = log.find("Preferences saved. score = ");
  ASSERT_NE(saved, std::string::npos) << "a game over with points saves the best score";
  // The searched text is 27 characters long, so the number starts at saved + 27 and runs to the
  // line's end. For a score of 42 the newline is at saved + 29, which leaves 2 characters.
  const std::string best = log.substr(saved + 27, log.find('\n', saved) - saved - 27);
  EXPECT_GT(std::stoi(best), 0);
  EXPECT_NE(log.find("Preferences saved. stars = "), std::string::npos);
  auto summary = Summary();
  EXPECT_EQ(summary["prefs"]["score"], std::stoi(best)) << "in the store";
  EXPECT_EQ(summary["maxScore"], std::stoi(best)) << "after the restart";

  ASSERT_EQ(Run("wait 3\n"), 0);
  // The newline is part of the search so that a best score of 12 is not found in a line that says
  // 120.
  EXPECT_NE(Log().find("Preferences loaded. score = " + best + "\n"), std::string::npos);
  EXPECT_EQ(Summary()["timeScale"], 0) << "a new launch is paused";
}

}  // namespace
}  // namespace rollway
