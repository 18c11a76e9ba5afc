/*
 * Plays the game without a window against a running score server and compares what the player
 * sees, what the server holds and what stays on disk. A player is no more than a data folder:
 * launching again under the same name goes on with the same account, and a new name makes a new
 * player. Tests stop and start the server between launches, so whatever one launch leaves in its
 * folder, such as an unsent report, is picked up by the next. The server's view is read over HTTP
 * and the device's from its own store, and the two must agree.
 */
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "app/runner/HeadlessRunner.h"
#include "host/storage/LeaderboardStore.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/OnlineService.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The same id picks the board in the server's paths and in the device's own store, so both
// readings are of one board.
constexpr const char* kBoard = "rollway_best_scores";

// The game against a real rollway-server on a real Redis: each data folder is one player.
class OnlineEndToEndTest : public ::testing::Test {
 protected:
  // What one run left behind, gathered after it ended. The status starts at -1, so a launch that
  // never ran can't pass for the 0 of a good one.
  struct Launch {
    int status = -1;
    json summary;
    std::string log;
    std::string errors;
  };

  // Runs the game inside this process and returns when the run is over, so the summary and log it
  // reads back are finished. The data folder is shared by all launches of a player; script, log
  // and summary belong to one launch.
  Launch Play(const std::string& player, const std::string& script,
              std::vector<std::string> extra = {}) {
    // The counter runs across all players of a test: ann, then bob, then ann again gives ann-1,
    // bob-2 and ann-3. A later launch therefore can't overwrite or read back the log of an earlier
    // one.
    const fs::path run = folder_.Path() / (player + "-" + std::to_string(++launches_));
    fs::create_directories(run);
    // The unnamed stream is closed at the end of this statement, so the whole script is on disk
    // before the game opens it.
    std::ofstream(run / "script.txt") << script;
    std::vector<std::string> args = {"--server",   service_.Url(),
                                     "--script",   (run / "script.txt").string(),
                                     "--data-dir", Data(player).string(),
                                     "--log",      (run / "log.txt").string(),
                                     "--summary",  (run / "summary.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream errors;
    Launch launch;
    launch.status = RunHeadless(args, errors);
    launch.summary = testing::ReadSummary(run / "summary.json");
    launch.log = testing::ReadFile(run / "log.txt");
    launch.errors = errors.str();
    return launch;
  }
  fs::path Data(const std::string& player) const { return folder_.Path() / player; }
  std::string Token(const std::string& player) const {
    // A file without a token gives a null here, and turning that into a string throws, so the
    // calling test fails instead of going on with an empty token.
    return json::parse(testing::ReadFile(Data(player) / "account.json"))["token"];
  }
  json ServerBoard(const std::string& span) const {
    // A limit of 100 leaves room for more rows than any test here creates, so their counts are of
    // the whole board.
    const testing::HttpAnswer answer =
        service_.Get(std::string("/v1/boards/") + kBoard + "?span=" + span + "&limit=100");
    EXPECT_EQ(answer.status, 200) << answer.body;
    // With the last argument false, a body that is not JSON gives a discarded value instead of an
    // exception.
    return json::parse(answer.body, nullptr, false);
  }
  // Reads the store straight from the data folder, without a game. An empty board gives -1, which
  // can't be mistaken for a real score of 0; callers ask once the game on that folder has ended or
  // been killed.
  static std::int64_t DeviceBest(const fs::path& data) {
    std::ostringstream problems;
    LeaderboardStore store(data / LeaderboardStore::kFileName, problems);
    const auto top = store.Top(kBoard, 1);
    return top.empty() ? -1 : top.front().score;
  }

  testing::TempFolder folder_;
  // GoogleTest builds a new fixture for each test, so each has its own service. The exact row
  // counts below need its boards to start empty.
  testing::OnlineService service_{ROLLWAY_SERVER_PROGRAM};
  int launches_ = 0;
};

// A bot plays for a while, then the run is paused: the Part's report goes out.
std::string PlayAndPause(int frames) {
  // For 500 this gives "wait 500", "press Pause" and "wait 3", one command to a line. The last
  // wait keeps the run going past the press.
  return "wait " + std::to_string(frames) + "\npress Pause\nwait 3\n";
}

// The board opened from the menu on one tab.
std::string OpenBoardOn(const std::string& tab) {
  // Each press is followed by a wait, so the board is open before its tab is pressed. The closing
  // newline lets tests append further commands.
  return "wait 2\npress Leaderboard\nwait 2\npress " + tab + "\nwait 3\n";
}

TEST_F(OnlineEndToEndTest, TwoDataFoldersAreTwoPlayersRankedOnAllThreeTabs) {
  // Different seeds and lengths are there to give the two players different scores; a tie would
  // leave the order of the rows open, and the test stops on one.
  const Launch first = Play("ann", PlayAndPause(500), {"--running", "--autoplay", "--seed", "3"});
  const Launch second = Play("bob", PlayAndPause(1500), {"--running", "--autoplay", "--seed", "5"});
  for (const Launch* launch : {&first, &second}) {
    ASSERT_EQ(launch->status, 0) << launch->errors << service_.Output();
    EXPECT_NE(launch->log.find("Authenticate: true\n"), std::string::npos) << launch->log;
    EXPECT_NE(launch->log.find("ReportScore: true\n"), std::string::npos) << launch->log;
    EXPECT_EQ(launch->summary["online"]["outbox"], 0);
    EXPECT_EQ(launch->summary["online"]["server"], service_.Url());
  }
  // Takes the larger figure, so it holds whether or not the score of the paused run has already
  // been carried into the maximum.
  const auto best = [](const Launch& launch) {
    return std::max(launch.summary["score"].get<std::int64_t>(),
                    launch.summary["maxScore"].get<std::int64_t>());
  };
  ASSERT_GT(best(first), 0);
  ASSERT_NE(best(first), best(second)) << "distinct scores show the order";
  const std::string annName = first.summary["online"]["name"];
  const std::string bobName = second.summary["online"]["name"];
  EXPECT_NE(annName, bobName);
  EXPECT_NE(first.summary["online"]["playerId"], second.summary["online"]["playerId"]);

  // Best first, each with the name the server drew for it.
  std::vector<std::pair<std::string, std::int64_t>> expected = {{annName, best(first)},
                                                                {bobName, best(second)}};
  // With 12 for ann and 40 for bob, bob's row moves to the front.
  if (best(second) > best(first)) std::swap(expected[0], expected[1]);
  for (const std::string span : {"day", "week", "all"}) {
    const json board = ServerBoard(span);
    ASSERT_EQ(board["entries"].size(), 2u) << board.dump();
  }
  // Six launches, two viewers by three tabs. None of them starts a run, so the scores stay as they
  // were reported above.
  for (const std::string viewer : {"ann", "bob"}) {
    for (const std::string tab : {"LeaderboardToday", "LeaderboardWeek", "LeaderboardAllTime"}) {
      const Launch view = Play(viewer, OpenBoardOn(tab));
      ASSERT_EQ(view.status, 0) << view.errors;
      const json& entries = view.summary["online"]["entries"];
      ASSERT_EQ(entries.size(), 2u) << viewer << " " << tab << ": " << view.summary["online"];
      const std::string& me = viewer == "ann" ? annName : bobName;
      for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i]["rank"], i + 1) << tab;
        EXPECT_EQ(entries[i]["name"], expected[i].first) << tab;
        EXPECT_EQ(entries[i]["score"], expected[i].second) << tab;
        // The names differ, so exactly one of the two rows must be marked as the viewer's own.
        EXPECT_EQ(entries[i]["mine"], expected[i].first == me) << tab;
      }
      const json& ui = view.summary["ui"];
      // The rows on the screen are numbered from 1 and the entries from 0: LeaderboardScore2 shows
      // the second entry, expected[1].
      EXPECT_EQ(ui["LeaderboardName1"]["text"], expected[0].first);
      EXPECT_EQ(ui["LeaderboardScore2"]["text"], std::to_string(expected[1].second));
      EXPECT_EQ(ui["LeaderboardPlayer"]["text"], me);
      // Compares two truths: the countdown must be there on the day and week tabs, and must be
      // absent on the all-time tab, which has no reset.
      EXPECT_EQ(ui["LeaderboardStatus"]["text"].get<std::string>().starts_with("Resets in "),
                tab != "LeaderboardAllTime");
    }
  }
}

TEST_F(OnlineEndToEndTest, BelowTheTopTenTheBoardShowsASeparatorAndTheRowsAroundThePlayer) {
  const Launch played = Play("ann", PlayAndPause(300), {"--running", "--autoplay"});
  ASSERT_EQ(played.status, 0) << played.errors;
  const std::int64_t annBest = DeviceBest(Data("ann"));
  // Eleven players ahead, and one behind.
  for (int other = 0; other < 12; ++other) {
    // The other players are made by plain requests, without a game, which is quick and lets the
    // test choose their scores.
    const testing::HttpAnswer made = service_.Post("/v1/players", "");
    ASSERT_EQ(made.status, 201) << made.body;
    // Others 0 to 10 get annBest + 100 to annBest + 110 and the last gets 0. Counting from annBest
    // puts ann twelfth of thirteen whatever the bot scored.
    const std::int64_t score = other < 11 ? annBest + 100 + other : 0;
    const testing::HttpAnswer reported =
        service_.Post(std::string("/v1/boards/") + kBoard + "/scores",
                      json{{"score", score}}.dump(), json::parse(made.body)["token"]);
    ASSERT_EQ(reported.status, 200) << reported.body;
  }
  const Launch view = Play("ann", OpenBoardOn("LeaderboardAllTime"));
  const json& entries = view.summary["online"]["entries"];
  // Ten top rows and three around ann: ranks 11, 12 and 13. Here the second group follows straight
  // on the first, and the separator is still shown.
  ASSERT_EQ(entries.size(), 13u) << entries.dump();
  std::vector<std::int64_t> ranks;
  for (const json& entry : entries) ranks.push_back(entry["rank"]);
  EXPECT_EQ(ranks, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(entries[11]["name"], view.summary["online"]["name"]);
  EXPECT_TRUE(entries[11]["mine"]);
  EXPECT_EQ(entries[11]["score"], annBest);
  const json& ui = view.summary["ui"];
  EXPECT_TRUE(ui["LeaderboardSeparator"]["active"]);
  // The middle one of the three rows around the player is ann herself; the third is the player
  // behind her, with 0.
  EXPECT_EQ(ui["LeaderboardRankAround2"]["text"], "12.");
  EXPECT_EQ(ui["LeaderboardScoreAround3"]["text"], "0");
}

TEST_F(OnlineEndToEndTest, TheTokenIsKeptForItsOwnerAloneAndNeverWrittenAnywhereElse) {
  const Launch launch = Play("ann", PlayAndPause(300), {"--running", "--autoplay"});
  ASSERT_EQ(launch.status, 0) << launch.errors;
  struct stat info {};
  ASSERT_EQ(stat((Data("ann") / "account.json").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: 0600 lets the owner read and
  // write, and nobody else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string token = Token("ann");
  // Checked before the searches, which mean something only with a full token in hand: an empty
  // string is found in any text.
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(launch.log.find(token), std::string::npos);
  EXPECT_EQ(launch.errors.find(token), std::string::npos);
  EXPECT_EQ(launch.summary.dump().find(token), std::string::npos);
  EXPECT_FALSE(fs::exists(Data("ann") / "account.json.part"));
}

TEST_F(OnlineEndToEndTest, AReportMadeWhileTheServerIsDownArrivesOnceAtTheNextLaunch) {
  // Needs the server up: the offline launch below has to find an account already in the folder.
  ASSERT_EQ(Play("ann", "wait 5\n").status, 0);  // signed in: the account is kept
  service_.StopServer();
  const Launch offline = Play("ann", PlayAndPause(600), {"--running", "--autoplay"});
  ASSERT_EQ(offline.status, 0) << offline.errors;
  EXPECT_NE(offline.log.find("Authenticate: true\n"), std::string::npos)
      << "a stored account signs in at once";
  EXPECT_NE(offline.log.find("ReportScore: false\n"), std::string::npos) << offline.log;
  // The report that failed stays in the data folder, from where the next launch takes it.
  EXPECT_EQ(offline.summary["online"]["outbox"], 1);
  EXPECT_FALSE(offline.summary["online"]["lastError"].is_null());
  const std::int64_t best = DeviceBest(Data("ann"));
  ASSERT_GT(best, 0);

  service_.StartServer();
  // This launch plays nothing, so a score that reaches the server now can come only from the
  // outbox.
  const Launch back = Play("ann", "wait 5\n");
  ASSERT_EQ(back.status, 0) << back.errors;
  EXPECT_EQ(back.log.find("ReportScore: "), std::string::npos)
      << "the outbox is the layer's own, not the Part's: " << back.log;
  EXPECT_EQ(back.summary["online"]["outbox"], 0);
  const json board = ServerBoard("all");
  ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
  EXPECT_EQ(board["entries"][0]["score"], best);
  EXPECT_EQ(board["entries"][0]["name"], back.summary["online"]["name"]);
}

TEST_F(OnlineEndToEndTest, AGameKilledRightAfterQueuingAReportLosesNothing) {
  ASSERT_EQ(Play("ann", "wait 5\n").status, 0);
  service_.StopServer();
  const fs::path run = folder_.Path() / "killed";
  fs::create_directories(run);
  // The huge wait keeps the game from reaching an orderly end, so nothing saved on the way out can
  // help the report survive.
  std::ofstream(run / "script.txt") << PlayAndPause(600) << "wait 10000000\n";
  // A process of its own, because a game run by Play lives in the test's process and couldn't be
  // killed alone.
  testing::ChildProcess game(ROLLWAY_GAME_PROGRAM,
                             {"--headless", "--running", "--autoplay", "--server", service_.Url(),
                              "--data-dir", Data("ann").string(), "--script",
                              (run / "script.txt").string(), "--log", (run / "log.txt").string()},
                             run / "output.txt");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The failed report in the log is the signal to kill. The loop also ends after 60 seconds, and
  // the assertion after the kill tells the two endings apart.
  while (testing::ReadFile(run / "log.txt").find("ReportScore: false") == std::string::npos &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  game.Kill();
  ASSERT_NE(testing::ReadFile(run / "log.txt").find("ReportScore: false"), std::string::npos)
      << testing::ReadFile(run / "output.txt");
  const std::int64_t best = DeviceBest(Data("ann"));
  ASSERT_GT(best, 0);

  service_.StartServer();
  const Launch back = Play("ann", "wait 5\n");
  ASSERT_EQ(back.status, 0) << back.errors;
  EXPECT_EQ(back.summary["online"]["outbox"], 0);
  const json board = ServerBoard("all");
  ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
  EXPECT_EQ(board["entries"][0]["score"], best);
}

TEST_F(OnlineEndToEndTest, AnUnreachableBoardSaysSoAndShowsTheBestOnThisDevice) {
  ASSERT_EQ(Play("ann", PlayAndPause(500), {"--running", "--autoplay"}).status, 0);
  const std::int64_t best = DeviceBest(Data("ann"));
  service_.StopServer();
  const Launch view = Play("ann", OpenBoardOn("LeaderboardAllTime"));
  ASSERT_EQ(view.status, 0) << view.errors;
  const json& ui = view.summary["ui"];
  EXPECT_EQ(ui["LeaderboardStatus"]["text"], "Can't reach the leaderboard");
  // The number comes from the device's store, since the server is down.
  EXPECT_EQ(ui["LeaderboardEmpty"]["text"], "Your best on this device:\n" + std::to_string(best));
  EXPECT_FALSE(ui["LeaderboardRank1"]["active"]);
}

TEST_F(OnlineEndToEndTest, ANewNameAndADeletedAccount) {
  const Launch played = Play("ann", PlayAndPause(500), {"--running", "--autoplay"});
  ASSERT_EQ(played.status, 0) << played.errors;
  const std::string oldName = played.summary["online"]["name"];

  const Launch renamed =
      Play("ann", OpenBoardOn("LeaderboardAllTime") + "press LeaderboardNewName\nwait 4\n");
  const std::string newName = renamed.summary["online"]["name"];
  EXPECT_NE(newName, oldName);
  EXPECT_EQ(renamed.summary["ui"]["LeaderboardPlayer"]["text"], newName);
  // Ann is the only player, so hers is the first entry. The open board must take up the new name
  // as well as the account and the server.
  EXPECT_EQ(renamed.summary["online"]["entries"][0]["name"], newName);
  EXPECT_EQ(ServerBoard("all")["entries"][0]["name"], newName);

  // Asked first; kept when the player thinks again.
  const Launch kept = Play("ann", OpenBoardOn("LeaderboardAllTime") +
                                      "press LeaderboardDelete\nwait 2\n"
                                      "press LeaderboardConfirmKeep\nwait 2\n");
  // The first press just asks; the account file shows that nothing is deleted before the answer.
  EXPECT_TRUE(fs::exists(Data("ann") / "account.json"));
  EXPECT_FALSE(kept.summary["ui"]["LeaderboardConfirm"]["active"]);

  const Launch deleted = Play("ann", OpenBoardOn("LeaderboardAllTime") +
                                         "press LeaderboardDelete\nwait 2\n"
                                         "press LeaderboardConfirmDelete\nwait 4\n");
  ASSERT_EQ(deleted.status, 0) << deleted.errors;
  EXPECT_FALSE(fs::exists(Data("ann") / "account.json"));
  EXPECT_TRUE(deleted.summary["online"]["playerId"].is_null());
  EXPECT_EQ(deleted.summary["online"]["outbox"], 0);
  EXPECT_FALSE(deleted.summary["ui"]["LeaderboardScreen"]["active"]);
  // Deleting clears both sides: the account on the device and the player's row on the server.
  EXPECT_TRUE(ServerBoard("all")["entries"].empty());
}

}  // namespace
}  // namespace rollway
