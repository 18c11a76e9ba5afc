#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "host/DataFolder.h"
#include "host/SqlitePreferences.h"
#include "support/EventInspection.h"
#include "support/FileText.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

using testing::ReadFile;
using testing::ReadSummary;

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return folder_.Path() / "data"; }
  std::filesystem::path LogFile() const { return folder_.Path() / "log.txt"; }
  std::filesystem::path SummaryFile() const { return folder_.Path() / "summary.json"; }

  std::filesystem::path WriteScript(const std::string& text) const {
    const auto path = folder_.Path() / "script.txt";
    std::ofstream(path) << text;
    return path;
  }

  int Run(std::vector<std::string> args) {
    errors_.str("");
    return RunHeadless(args, errors_);
  }

  std::vector<std::string> Standard(std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--data-dir",       Data().string(), "--log",
                                     LogFile().string(), "--summary",     SummaryFile().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  testing::TempFolder folder_;
  std::ostringstream errors_;
};

TEST_F(HeadlessRunnerTest, FreshStartIsPausedAndLogsTheSubscriptions) {
  ASSERT_EQ(Run(Standard({"--frames", "3"})), 0) << errors_.str();
  const std::string log = ReadFile(LogFile());
  EXPECT_NE(log.find("Subscribed: Game (LevelManager) => Pause\n"), std::string::npos);
  EXPECT_NE(log.find("Subscribed: Game (PrefsManager) => SoundOn\n"), std::string::npos);
  auto summary = ReadSummary(SummaryFile());
  EXPECT_EQ(summary["frames"], 3) << summary;
  EXPECT_EQ(summary["timeScale"], 0) << summary;
  EXPECT_TRUE(::rollway::testing::Subscriptions().empty()) << "the scene was torn down";
}

TEST_F(HeadlessRunnerTest, RunningStartsAsAfterARestart) {
  ASSERT_EQ(Run(Standard({"--frames", "3", "--running"})), 0) << errors_.str();
  EXPECT_EQ(ReadSummary(SummaryFile())["timeScale"], 1);
}

TEST_F(HeadlessRunnerTest, SummaryShowsWhatTheStoreHoldsAsValidJson) {
  std::filesystem::create_directories(Data());
  {
    SqlitePreferences prefs(Data() / kPreferencesFileName);
    prefs.SetInt("score", 17);
    prefs.SetInt("bad\xff\xfe key \"quoted\"\n", 3);  // a damaged key
    prefs.Save();
  }
  ASSERT_EQ(Run(Standard({"--frames", "1"})), 0) << errors_.str();
  auto summary = ReadSummary(SummaryFile());
  ASSERT_FALSE(summary.is_discarded()) << ReadFile(SummaryFile());
  EXPECT_EQ(summary["prefs"]["score"], 17);
  EXPECT_EQ(summary["prefs"]["bad\\xff\\xfe key \"quoted\"\n"], 3) << summary["prefs"];
  EXPECT_EQ(summary["ball"]["y"].type(), nlohmann::json::value_t::number_float);
}

TEST_F(HeadlessRunnerTest, ScriptWaitAndQuitCountFrames) {
  const auto script = WriteScript("# settle\nwait 5\n\nwait 2  # more\nquit\nwait 100\n");
  ASSERT_EQ(Run(Standard({"--script", script.string()})), 0) << errors_.str();
  EXPECT_EQ(ReadSummary(SummaryFile())["frames"], 7);

  // Past the script's end the run goes on to --frames.
  const auto shortScript = WriteScript("wait 2\n");
  ASSERT_EQ(Run(Standard({"--script", shortScript.string(), "--frames", "10"})), 0);
  EXPECT_EQ(ReadSummary(SummaryFile())["frames"], 10);
}

std::vector<std::string> LinesStartingWith(const std::string& log,
                                           const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    for (const auto& prefix : prefixes) {
      if (line.starts_with(prefix)) found.push_back(prefix);
    }
  }
  return found;
}

TEST_F(HeadlessRunnerTest, SwipesSteerAndJumpTheBall) {
  const auto script = WriteScript("wait 40\nswipe right\nwait 10\nswipe up\nwait 30\n");
  ASSERT_EQ(Run(Standard({"--running", "--script", script.string()})), 0) << errors_.str();
  const auto lines = LinesStartingWith(
      ReadFile(LogFile()),
      {"Horizontal move: ", "Swipe horizontal", "Jump. Force: ", "Swipe vertical"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Horizontal move: ");
  EXPECT_EQ(lines[1], "Swipe horizontal");
  const auto jump = std::ranges::find(lines, "Jump. Force: ");
  ASSERT_NE(jump, lines.end());
  EXPECT_EQ(*std::next(jump), "Swipe vertical");
  EXPECT_EQ(std::count(lines.begin(), jump, "Swipe vertical"), 0) << "the jump comes second";
}

TEST_F(HeadlessRunnerTest, PressClicksANamedWidget) {
  const auto script = WriteScript("wait 2\npress Play\nwait 5\npress Pause\nwait 1\n");
  ASSERT_EQ(Run(Standard({"--script", script.string()})), 0) << errors_.str();
  auto summary = ReadSummary(SummaryFile());
  EXPECT_EQ(summary["timeScale"], 0);
  EXPECT_EQ(summary["ui"]["MainMenu"]["active"], true) << summary;
  EXPECT_EQ(summary["ui"]["Restart"]["active"], true) << summary;
  EXPECT_EQ(summary["ui"]["Restart"]["interactable"], true) << summary;

  // The pause button is hidden with the menu shown: pressing it is an error.
  const auto bad = WriteScript("wait 1\npress Pause\n");
  EXPECT_EQ(Run(Standard({"--script", bad.string()})), 2);
  EXPECT_NE(errors_.str().find("script.txt:2"), std::string::npos) << errors_.str();
}

TEST_F(HeadlessRunnerTest, BadInputExitsWithTwoAndLeavesTheDataFolderAlone) {
  struct Case {
    std::vector<std::string> args;
    std::string script;
    std::string mentions;
  };
  const Case cases[] = {
      {{"--bogus"}, "", "--bogus"},
      {{"--frames", "ten"}, "", "--frames"},
      {{"--frames", "-1"}, "", "--frames"},
      {{"--dt", "0"}, "", "--dt"},
      {{"--seed"}, "", "--seed"},
      {{"--script", "/nonexistent/script"}, "", "--script"},
      {{"--frame-log", "/nonexistent/frames.txt"}, "", "--frame-log"},
      {{}, "wait 1\njump\n", "script.txt:2"},
      {{}, "wait x\n", "script.txt:1"},
      {{}, "quit now\n", "script.txt:1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = Standard(c.args);
    if (!c.script.empty()) {
      args.push_back("--script");
      args.push_back(WriteScript(c.script).string());
    }
    EXPECT_EQ(Run(args), 2) << c.mentions;
    EXPECT_NE(errors_.str().find(c.mentions), std::string::npos) << errors_.str();
    EXPECT_FALSE(std::filesystem::exists(Data())) << c.mentions;
  }
}

TEST_F(HeadlessRunnerTest, FrameLogHasOneTimedLinePerFrame) {
  const auto frameLog = folder_.Path() / "frames.txt";
  ASSERT_EQ(Run(Standard({"--frames", "5", "--running", "--frame-log", frameLog.string()})), 0)
      << errors_.str();
  std::istringstream lines(ReadFile(frameLog));
  std::string line;
  std::int64_t expected = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::int64_t frame = -1, wall = -1, cpu = -1;
    std::string rest;
    ASSERT_TRUE(fields >> frame >> wall >> cpu) << line;
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(wall, 0);
    EXPECT_GE(cpu, 0);
  }
  EXPECT_EQ(expected, 5);
}

TEST_F(HeadlessRunnerTest, UnusableDataFolderExitsWithOneBeforePlay) {
  const auto blocker = folder_.Path() / "file";
  std::ofstream(blocker) << "not a folder";
  EXPECT_EQ(Run({"--data-dir", (blocker / "data").string(), "--summary", SummaryFile().string()}),
            1);
  EXPECT_NE(errors_.str().find("data folder"), std::string::npos) << errors_.str();
  EXPECT_FALSE(std::filesystem::exists(SummaryFile()));
}

}  // namespace
}  // namespace rollway
