/*
 * Runs the headless game in the test's own process and checks its options, script commands, output
 * files and exit statuses. A test writes a script if it needs one, passes the arguments to the
 * runner, then reads the error text, log and summary from a temporary folder of its own. Status 0
 * means the run was completed, 1 that something failed while preparing or running it, 2 that the
 * input was refused, and a signal gives a status of its own. Repeated runs in one test reuse the
 * data folder and file paths, so results are read before the next run.
 */
#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "host/engine/Engine.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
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
    // The temporary stream closes with this statement, which flushes the script before the runner
    // reads it. A second script in the same test replaces the first.
    std::ofstream(path) << text;
    return path;
  }

  int Run(std::vector<std::string> args) {
    // Drops the messages of an earlier run, so that a test with several runs sees those of the
    // latest.
    errors_.str("");
    return RunHeadless(args, errors_);
  }

  // The runner refuses an option given twice, so the extra arguments must not repeat the three
  // that are set here.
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
  // The runner shares this process's event subscriptions, so any that outlived its scene would
  // still be listed here.
  EXPECT_TRUE(::rollway::testing::Subscriptions().empty()) << "the scene was torn down";
}

TEST_F(HeadlessRunnerTest, RunningStartsAsAfterARestart) {
  ASSERT_EQ(Run(Standard({"--frames", "3", "--running"})), 0) << errors_.str();
  EXPECT_EQ(ReadSummary(SummaryFile())["timeScale"], 1);
}

TEST_F(HeadlessRunnerTest, SummaryShowsWhatTheStoreHoldsAsValidJson) {
  // The store is opened below before the runner has had a chance to create the folder.
  std::filesystem::create_directories(Data());
  {
    // The enclosing block closes this store before the runner opens the same file.
    SqlitePreferences prefs(Data() / kPreferencesFileName);
    prefs.SetInt("score", 17);
    // The bytes ff and fe are not valid UTF-8 and could not stand in JSON as they are. The summary
    // is expected to show each as the four visible characters of an escape, such as \xff, while
    // the quotes and the newline come back unchanged from the parser.
    prefs.SetInt("bad\xff\xfe key \"quoted\"\n", 3);  // a damaged key
    prefs.Save();
  }
  ASSERT_EQ(Run(Standard({"--frames", "1"})), 0) << errors_.str();
  auto summary = ReadSummary(SummaryFile());
  // A summary that does not parse arrives as a discarded value, so this has to hold before any
  // member is looked up.
  ASSERT_FALSE(summary.is_discarded()) << ReadFile(SummaryFile());
  EXPECT_EQ(summary["prefs"]["score"], 17);
  EXPECT_EQ(summary["prefs"]["bad\\xff\\xfe key \"quoted\"\n"], 3) << summary["prefs"];
  // The parser reads 5 as an integer and 5.0 as a float, so the height must be written with a
  // fraction or exponent even when it is a whole number.
  EXPECT_EQ(summary["ball"]["y"].type(), nlohmann::json::value_t::number_float);
}

TEST_F(HeadlessRunnerTest, ScriptWaitAndQuitCountFrames) {
  // The waits add up to 5 + 2 = 7 frames. The comments and the blank line take none, and quit ends
  // the run before the last wait.
  const auto script = WriteScript("# settle\nwait 5\n\nwait 2  # more\nquit\nwait 100\n");
  ASSERT_EQ(Run(Standard({"--script", script.string()})), 0) << errors_.str();
  EXPECT_EQ(ReadSummary(SummaryFile())["frames"], 7);

  // Past the script's end the run goes on to --frames.
  const auto shortScript = WriteScript("wait 2\n");
  // The script accounts for 2 frames, and 8 more follow to reach the 10 asked for.
  ASSERT_EQ(Run(Standard({"--script", shortScript.string(), "--frames", "10"})), 0);
  EXPECT_EQ(ReadSummary(SummaryFile())["frames"], 10);
}

// Ten seconds of play, then falls off the side until the run is over.
std::string EndToEndGameOver() {
  std::string script = "wait 2\npress Play\nwait 600\n";
  for (int fall = 0; fall < 12; ++fall) script += "swipe up\nswipe right 2400\nwait 100\n";
  return script;
}

// Returns the matching prefixes instead of the lines, in log order, so tests can compare the
// sequence of events without depending on the numbers logged after them.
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
  // For both gestures the effect is logged ahead of the swipe's name: the move before "Swipe
  // horizontal", the force before "Swipe vertical". The checks below rely on that order.
  const auto lines = LinesStartingWith(
      ReadFile(LogFile()),
      {"Horizontal move: ", "Swipe horizontal", "Jump. Force: ", "Swipe vertical"});
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Horizontal move: ");
  EXPECT_EQ(lines[1], "Swipe horizontal");
  const auto jump = std::ranges::find(lines, "Jump. Force: ");
  ASSERT_NE(jump, lines.end());
  EXPECT_EQ(*std::next(jump), "Swipe vertical");
  // Counts the part of the list before the first jump; a vertical swipe there would mean that the
  // gesture was recognised without its jump.
  EXPECT_EQ(std::count(lines.begin(), jump, "Swipe vertical"), 0) << "the jump comes second";
}

TEST_F(HeadlessRunnerTest, AHeldTapJumpsOnRelease) {
  const auto script = WriteScript("wait 40\ntap 3\nwait 5\n");
  ASSERT_EQ(Run(Standard({"--running", "--script", script.string()})), 0) << errors_.str();
  const auto lines = LinesStartingWith(ReadFile(LogFile()), {"Touch phase: ", "Jump. Force: "});
  // A tap of 3 takes five frames: one to begin, three held and one to end. The jump is logged just
  // ahead of the last phase line, so it belongs to the frame of the release.
  const std::vector<std::string> expected = {"Touch phase: ", "Touch phase: ", "Touch phase: ",
                                             "Touch phase: ", "Jump. Force: ", "Touch phase: "};
  EXPECT_EQ(lines, expected) << "began, three frames held still, the jump at the end";
  // 40 frames of waiting, 5 for the tap and 5 more waiting make 50.
  EXPECT_EQ(ReadSummary(SummaryFile())["frames"], 50) << "the tap takes its five frames";
}

TEST_F(HeadlessRunnerTest, PressClicksANamedWidget) {
  const auto script = WriteScript("wait 2\npress Play\nwait 5\npress Pause\nwait 1\n");
  ASSERT_EQ(Run(Standard({"--script", script.string()})), 0) << errors_.str();
  // A press on a widget that is hidden or disabled would be reported here, so an empty text shows
  // that both presses reached their buttons.
  EXPECT_EQ(errors_.str(), "");
  auto summary = ReadSummary(SummaryFile());
  EXPECT_EQ(summary["timeScale"], 0);
  EXPECT_EQ(summary["ui"]["MainMenu"]["active"], true) << summary;
  EXPECT_EQ(summary["ui"]["Restart"]["active"], true) << summary;
  EXPECT_EQ(summary["ui"]["Restart"]["interactable"], true) << summary;
}

TEST_F(HeadlessRunnerTest, PressOnAWidgetThatCannotBePressedTouchesItInstead) {
  struct Case {
    std::string script;
    std::vector<std::string> args;
    // The script line that the message has to name, counted from 1.
    int line;
  };
  const Case cases[] = {
      {"wait 1\npress Pause\nwait 2\n", {}, 2},  // hidden while the menu is shown
      // Nothing is shown before the first frame; one frame later the restart button is hidden.
      {"press Restart\nwait 2\n", {}, 1},
      {"wait 1\npress Restart\nwait 2\n", {}, 2},
  };
  for (const Case& c : cases) {
    // Such a press is reported but does not fail the run, so the status is still 0.
    ASSERT_EQ(Run(Standard({"--script", WriteScript(c.script).string()})), 0) << c.script;
    EXPECT_NE(errors_.str().find("script.txt:" + std::to_string(c.line) + ": '"), std::string::npos)
        << errors_.str();
    EXPECT_NE(errors_.str().find("cannot be pressed"), std::string::npos) << errors_.str();
    const std::string log = ReadFile(LogFile());
    const auto began = log.find("Touch phase: Began\n");
    ASSERT_NE(began, std::string::npos) << c.script;
    // Searching from the beginning of the touch pairs it with its own end. The text between the
    // two is then checked for a held frame.
    const auto ended = log.find("Touch phase: Ended\n", began);
    ASSERT_NE(ended, std::string::npos) << c.script;
    EXPECT_EQ(log.substr(began, ended - began).find("Touch phase: Stationary"), std::string::npos)
        << "began and ended in consecutive frames";
    auto summary = ReadSummary(SummaryFile());
    // The clock still stands, as on a fresh menu: the touch that replaced the press did not start
    // play either.
    EXPECT_EQ(summary["timeScale"], 0) << "the run did not restart: " << c.script;
  }
}

TEST_F(HeadlessRunnerTest, TheNetworkIsReachableUnlessTheRunSaysOtherwise) {
  const std::string over = EndToEndGameOver();
  ASSERT_EQ(Run(Standard({"--script", WriteScript(over).string()})), 0) << errors_.str();
  EXPECT_EQ(ReadSummary(SummaryFile())["ui"]["Label"]["text"], "Save Me");

  // Offline, the "Save Me" button cannot be pressed: the press becomes a touch, and the run
  // stays over until the network is back.
  ASSERT_EQ(
      Run(Standard({"--offline", "--script", WriteScript(over + "press Play\nwait 5\n").string()})),
      0);
  EXPECT_NE(errors_.str().find("'Play' is hidden or cannot be pressed"), std::string::npos)
      << errors_.str();
  auto offline = ReadSummary(SummaryFile());
  EXPECT_EQ(offline["ui"]["Label"]["text"], "Check internet connection!");
  EXPECT_EQ(offline["isGameOver"], true);

  // The script brings the network back in the middle of the run. The one-frame wait lets the game
  // see the change before Play is pressed.
  ASSERT_EQ(Run(Standard({"--offline", "--script",
                          WriteScript(over + "online\nwait 1\npress Play\nwait 5\n").string()})),
            0);
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(ReadSummary(SummaryFile())["isGameOver"], false);
}

TEST_F(HeadlessRunnerTest, BadInputIsRefusedBeforeTheDataFolderIsTouched) {
  const auto folder = folder_.Path() / "folder";
  std::filesystem::create_directories(folder);
  const auto large = folder_.Path() / "large.txt";
  // 2 to the 20th plus 1 is 1048577 bytes, one more than 1 MiB. Blank lines are valid in a script,
  // so the size is all that can be refused.
  std::ofstream(large) << std::string((1 << 20) + 1, '\n');
  // The parent folder does not exist either, so a file cannot be created at this path.
  const auto missing = (folder_.Path() / "missing" / "file").string();
  struct Case {
    std::vector<std::string> args;
    std::string script;  // none when empty
    std::string message;
  };
  // Messages are matched as parts of the error text, so a row gives just what identifies the
  // problem. Rows with a script include the line number where it matters, and unprintable bytes
  // are expected as visible escapes.
  const Case cases[] = {
      {{"--bogus"}, "", "unknown option '--bogus'"},
      {{"--bo\x01gus\xff"}, "", "unknown option '--bo\\x01gus\\xff'"},  // shown escaped
      {{"--frames", "ten"}, "", "option --frames: 'ten' is not a whole number"},
      {{"--frames", "-1"}, "", "option --frames: '-1'"},
      {{"--dt", "0"}, "", "option --dt"},
      {{"--seed"}, "", "option --seed needs a value"},
      {{"--seed", "1", "--seed", "2"}, "", "option --seed is given twice"},
      {{"--size", "720"}, "", "option --size: '720' is not WIDTHxHEIGHT"},
      {{"--size", "0x1280"}, "", "option --size: '0x1280'"},
      {{"--size", "720x1280x2"}, "", "option --size: '720x1280x2'"},
      {{"--running", "--running"}, "", "option --running is given twice"},
      {{"--continue"}, "", "option --continue needs --autoplay"},
      {{"--script", "/nonexistent/script"}, "", "option --script: cannot read"},
      {{"--script", folder.string()}, "", "is not a regular file"},
      {{"--script", "/dev/zero"}, "", "'/dev/zero' is not a regular file"},
      {{"--script", large.string()}, "", "is larger than 1 MiB"},
      {{"--summary", missing}, "", "option --summary: cannot write"},
      {{"--summary", folder.string()},
       "",
       "option --summary: '" + folder.string() + "' is a folder"},
      {{"--log", missing}, "", "option --log: cannot write"},
      {{"--frame-log", missing}, "", "option --frame-log: cannot write"},
      {{}, "wait 1\njump\n", "script.txt:2: unknown command 'jump'"},
      {{}, "wait x\n", "script.txt:1"},
      {{}, "wait 1\xff\n", "script.txt:1: '1\\xff' is not"},
      {{}, "quit now\n", "script.txt:1"},
      {{},
       "wait 1\npress Nothing Here\n",
       "script.txt:2: no button or toggle named 'Nothing Here'"},
      {{}, "press Canvas\n", "no button or toggle named 'Canvas'"},  // a widget, not pressable
      {{}, "touch began 3.4e38 0\n", "script.txt:1: '3.4e38' is not a number of screen units"},
      {{}, "touch began 0 10000\ntouch moved -10001 0\n", "script.txt:2: '-10001'"},
      {{}, "swipe up 1e6\n", "script.txt:1: '1e6'"},
      {{}, "tap 100000001\n", "script.txt:1: '100000001'"},
      {{"--frames", "100"}, "tap 101\n", "from 0 to 100"},
      {{"--frames", "100"}, "wait 50\nwait 101\n", "script.txt:2: '101'"},
      {{}, "wait 1\ncapture " + missing + "\n", "script.txt:2: cannot write '" + missing + "'"},
      {{},
       "capture " + folder.string() + "\n",
       "script.txt:1: '" + folder.string() + "' is a folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--data-dir", Data().string()};
    for (const std::string option : {"--log", "--summary"}) {
      // Supplies the log and summary paths unless the row sets that option itself, because a
      // repeated option would be refused for being given twice instead of for the reason under
      // test. The row with a bad --log, for example, receives only --summary.
      if (std::ranges::count(c.args, option) == 0) {
        args.push_back(option);
        args.push_back((option == "--log" ? LogFile() : SummaryFile()).string());
      }
    }
    // The row's arguments follow the defaults, so in the row with a lone --seed nothing comes
    // after it that could be taken for its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (!c.script.empty()) {
      args.push_back("--script");
      args.push_back(WriteScript(c.script).string());
    }
    EXPECT_EQ(Run(args), 2) << c.message;
    EXPECT_NE(errors_.str().find(c.message), std::string::npos) << errors_.str();
    // A refusal must leave nothing behind: the options and the whole script are checked before the
    // data folder, summary or log is created, even when the bad line comes after valid ones.
    EXPECT_FALSE(std::filesystem::exists(Data())) << c.message;
    EXPECT_FALSE(std::filesystem::exists(SummaryFile())) << c.message;
    EXPECT_FALSE(std::filesystem::exists(LogFile())) << c.message;
  }
}

TEST_F(HeadlessRunnerTest, FrameLogHasOneTimedLinePerFrame) {
  const auto frameLog = folder_.Path() / "frames.txt";
  ASSERT_EQ(Run(Standard({"--frames", "5", "--running", "--frame-log", frameLog.string()})), 0)
      << errors_.str();
  std::istringstream lines(ReadFile(frameLog));
  std::string line;
  // Frames are numbered from 0 without gaps, so after five lines this counter holds 5, which the
  // last check confirms.
  std::int64_t expected = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::int64_t frame = -1, wall = -1, cpu = -1;
    std::string rest;
    ASSERT_TRUE(fields >> frame >> wall >> cpu) << line;
    // Trying to read a fourth field has to fail, which shows that a line holds three numbers and
    // nothing more.
    EXPECT_FALSE(fields >> rest) << line;
    EXPECT_EQ(frame, expected++);
    EXPECT_GE(wall, 0);
    EXPECT_GE(cpu, 0);
  }
  EXPECT_EQ(expected, 5);
}

TEST_F(HeadlessRunnerTest, ACaptureThatFailsDuringTheRunEndsWithOne) {
  // The file can be written, but not the partial file beside it that the capture writes first.
  const auto shot = folder_.Path() / "shot.png";
  // A folder under the partial file's name cannot be opened as a file for writing, so the capture
  // fails although shot.png itself passes the check at the start.
  std::filesystem::create_directories(folder_.Path() / "shot.png.part");
  const auto script = WriteScript("wait 1\ncapture " + shot.string() + "\nwait 1\n");
  // The status is 1, not 2, because the input was accepted and the failure came later, during
  // play.
  EXPECT_EQ(Run(Standard({"--running", "--script", script.string()})), 1);
  EXPECT_NE(errors_.str().find("1 screen capture could not be written"), std::string::npos)
      << errors_.str();
  EXPECT_FALSE(ReadSummary(SummaryFile()).is_discarded()) << "the summary is still written";
}

TEST_F(HeadlessRunnerTest, UnusableDataFolderExitsWithOneBeforePlay) {
  // A regular file stands where a parent folder is needed, so "data" cannot be created beneath it.
  // The odd byte in its name checks the escaping in the message as well.
  const auto blocker = folder_.Path() / "file\xff";
  std::ofstream(blocker) << "not a folder";
  EXPECT_EQ(Run({"--data-dir", (blocker / "data").string(), "--summary", SummaryFile().string()}),
            1);
  EXPECT_NE(errors_.str().find("data folder"), std::string::npos) << errors_.str();
  EXPECT_NE(errors_.str().find("file\\xff"), std::string::npos) << "shown escaped";
  // The run stopped before play, so there was nothing to sum up.
  EXPECT_FALSE(std::filesystem::exists(SummaryFile()));
}

// A script or a person stopping the run: it ends at the frame boundary after the signal, saved,
// summed up and logged, with a status that tells which signal it was.
TEST_F(HeadlessRunnerTest, SigintAndSigtermEndTheRunAsAQuitDoes) {
  const struct {
    int signal;
    // The status is 128 plus the signal's number: SIGINT is 2 and gives 130, SIGTERM is 15 and
    // gives 143.
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    std::int64_t frames = 0;
    // The hook counts frames. A raised signal is handled before raise returns, so the request to
    // stop is already known when frame 300 ends.
    const auto stopAt300 = [&](Engine&) {
      if (++frames == 300) std::raise(c.signal);
    };
    // RunHeadless is called directly because Run takes no hook, so the earlier messages have to be
    // cleared here.
    errors_.str("");
    // The limit is far beyond 300 frames, so an early end can be put down to the signal.
    const auto args = Standard({"--running", "--autoplay", "--frames", "100000"});
    EXPECT_EQ(RunHeadless(args, errors_, stopAt300), c.status) << errors_.str();
    EXPECT_EQ(frames, 300) << "no frame after the signal's";
    auto summary = ReadSummary(SummaryFile());
    EXPECT_EQ(summary["frames"], 300) << summary;
    EXPECT_NE(ReadFile(LogFile()).find("Subscribed: Game (LevelManager) => Pause\n"),
              std::string::npos);
    // Compares what was saved with what the summary reports. The default of -1 makes a missing
    // entry stand out from a saved count.
    EXPECT_EQ(SqlitePreferences(Data() / kPreferencesFileName).GetInt("stars", -1),
              summary["stars"].get<int>());
  }
  // std::signal returns the handler it replaces, so getting SIG_DFL back shows that the runner had
  // already restored the default.
  EXPECT_EQ(std::signal(SIGTERM, SIG_DFL), SIG_DFL) << "the handler went with the run";
}

}  // namespace
}  // namespace rollway
