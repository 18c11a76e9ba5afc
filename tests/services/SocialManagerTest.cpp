/*
 * Drives sign-in, score reports and the leaderboard screen through the scene's social manager,
 * online and offline. Start loads the scene with or without a network, PauseWith sets the scores
 * and publishes the pause event that triggers a report, and the tests compare the recorded
 * "games." calls with the expected list. Results reach the log a frame after the call that asked
 * for them, so most steps run a frame before they look. The last test covers the countdown text
 * alone.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "platform/Text.h"
#include "progress/ScoreManager.h"
#include "scene/SceneZero.h"
#include "services/LeaderboardView.h"
#include "services/SocialManager.h"
#include "support/EventInspection.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

using Lines = std::vector<std::string>;

class SocialManagerTest : public testing::SceneFixture {
 protected:
  void Start(bool online = true) {
    // Pinned before the scene loads, because the decision to sign in falls on the first frame.
    if (!online) GetEngine().GetNetwork().Pin(NetworkReachability::NotReachable);
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
  void SetOnline(bool online) {
    GetEngine().GetNetwork().Pin(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
  }
  SocialManager& Social() { return *GetScene().FindComponent<SocialManager>(); }
  ScoreManager& Score() { return *GetScene().FindComponent<ScoreManager>(); }
  // The screen's object is in the scene even while it is closed; opening and closing only change
  // its active flag.
  bool BoardShown() { return GetScene().Find("LeaderboardScreen")->ActiveSelf(); }

  // The game-services calls only, in order.
  std::vector<std::string> GameCalls() {
    std::vector<std::string> calls;
    for (const std::string& call : Layers().Calls().List()) {
      if (call.starts_with("games.")) calls.push_back(call);
    }
    return calls;
  }
  // Keeps only the log lines that tell a result, in log order. A call without its answer therefore
  // shows in GameCalls but not here.
  std::vector<std::string> ResultLines() {
    std::vector<std::string> lines;
    for (const std::string& line : LogLines()) {
      if (line.starts_with("Authenticate: ") || line.starts_with("ReportScore: ")) {
        lines.push_back(line);
      }
    }
    return lines;
  }
  // Writes both values straight into the live score keeper and then publishes the event, so the
  // report reads exactly these numbers. The frame afterwards lets the result of the report arrive.
  void PauseWith(std::int32_t score, std::int32_t best) {
    Score().score = score;
    Score().maxScore = best;
    EventManager::Pause.Publish();
    RunFrames(1);
  }
};

TEST_F(SocialManagerTest, OfflineAtTheFirstFrameNeitherSignsInNorReports) {
  Start(/*online=*/false);
  RunFrames(2);
  PauseWith(12, 30);
  EXPECT_TRUE(GameCalls().empty()) << "not even made the active provider";
  EXPECT_TRUE(ResultLines().empty());
}

TEST_F(SocialManagerTest, OnlineSignsInOnceAndEveryPauseReportsTheBetterOfScoreAndBest) {
  Start();
  EXPECT_EQ(GameCalls(), (Lines{"games.activate", "games.debugLog", "games.authenticate"}));
  EXPECT_TRUE(ResultLines().empty()) << "the result arrives with the next frame";
  RunFrames(1);
  EXPECT_EQ(ResultLines(), (Lines{"Authenticate: true"}));
  EXPECT_NE(ServiceDebug().find("games: signed in"), std::string::npos)
      << "its debug lines go to its own output, not the game's log";

  // The best wins first and the current score second: 12 against 30 reports 30, and 45 against 30
  // reports 45.
  PauseWith(12, 30);
  PauseWith(45, 30);
  EXPECT_EQ(GameCalls(), (Lines{"games.activate", "games.debugLog", "games.authenticate",
                                "games.reportScore 30 rollway_best_scores",
                                "games.reportScore 45 rollway_best_scores"}));
  EXPECT_EQ(ResultLines(), (Lines{"Authenticate: true", "ReportScore: true", "ReportScore: true"}));
}

TEST_F(SocialManagerTest, AFailedSignInIsLoggedAndLeavesThePlayerSignedOut) {
  // Has to come before Start, since the sign-in is asked for on the first frame.
  UseServices({.signInSucceeds = false});
  Start();
  RunFrames(1);
  // Without a sign-in this pause must add neither a report call nor a "ReportScore: " line.
  PauseWith(12, 30);
  EXPECT_EQ(ResultLines(), (Lines{"Authenticate: false"}));
  EXPECT_EQ(GameCalls(), (Lines{"games.activate", "games.debugLog", "games.authenticate"}))
      << "no report while signed out, and no retry on its own";
}

// Each reload replaces the survivor: one instance, one subscription, and the reports read the
// live scene's score keeper (the sanitizer build catches a stale one).
TEST_F(SocialManagerTest, ThreeRestartsKeepOneSignedInInstanceOnTheLiveScoreKeeper) {
  Start();
  RunFrames(1);
  for (int restart = 1; restart <= 3; ++restart) {
    GetScene().FindComponent<LevelManager>()->Restart();
    RunFrames(2);
    ASSERT_EQ(GetScene().FindComponents<SocialManager>().size(), 1u);
    const auto subscriptions = testing::Subscriptions();
    // A subscription left behind by a replaced instance would make this 2, and each pause would
    // then report twice.
    EXPECT_EQ(std::ranges::count(subscriptions, "Pause: Social (SocialManager) => ReportScore"), 1);
    // A different score each round (100, 200, 300) shows in the calls below whether a report read
    // the current keeper or an earlier one.
    PauseWith(100 * restart, 0);
  }
  EXPECT_EQ(GameCalls(), (Lines{"games.activate", "games.debugLog", "games.authenticate",
                                "games.reportScore 100 rollway_best_scores",
                                "games.reportScore 200 rollway_best_scores",
                                "games.reportScore 300 rollway_best_scores"}))
      << "already signed in after a restart: not activated a second time";
}

TEST_F(SocialManagerTest, TheLeaderboardButtonSignsInFirstAndOpensTheScreenOnceSignedIn) {
  Start(/*online=*/false);
  struct Step {
    const char* what;
    bool online;
    std::vector<std::string> newCalls;
    bool shown;
    bool toldOffline = false;
  };
  // The steps build on each other and cannot be reordered: the second signs the player in, and the
  // third relies on that although the network is gone again.
  const Step steps[] = {
      {"signed out, offline: no call, a notice", false, {}, false, true},
      {"signed out, online: a sign-in and no screen",
       true,
       {"games.activate", "games.debugLog", "games.authenticate"},
       false},
      {"signed in, offline: the screen all the same",
       false,
       {"games.setDefaultLeaderboard rollway_best_scores", "games.showLeaderboard"},
       true},
  };
  // Number of calls already checked. Each step compares only what came after it: nothing in the
  // first step, calls 0 to 2 in the second and 3 to 4 in the third.
  std::size_t seen = 0;
  for (const Step& step : steps) {
    SetOnline(step.online);
    Social().ShowLeaderboardUI();
    RunFrames(1);
    const std::vector<std::string> calls = GameCalls();
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(seen), calls.end()),
        step.newCalls)
        << step.what;
    EXPECT_EQ(BoardShown(), step.shown) << step.what;
    if (step.toldOffline) {
      // By now the frame has moved the notice onto the toast, so its text is read there and not
      // from the queue.
      EXPECT_EQ(GetScene().Find("Toast")->GetComponent<Text>()->text,
                "The leaderboard needs a connection");
    } else {
      // An empty queue shows that a step which reaches the services raises no notice about the
      // connection.
      EXPECT_EQ(GetEngine().GetNotices().TakeNext(), std::nullopt) << step.what;
    }
    seen = calls.size();
  }
}

TEST_F(SocialManagerTest, TheLocalBoardListsTheBestDistinctScoresAsYouOnEveryTab) {
  Start();
  RunFrames(1);
  Social().ShowLeaderboardUI();
  RunFrames(1);
  auto& view = *GetScene().FindComponent<LeaderboardView>();
  ASSERT_TRUE(BoardShown());
  EXPECT_TRUE(view.emptyLine->Object().ActiveSelf()) << "an empty board says so";
  // The rows exist even without scores; unused ones are hidden, not removed.
  EXPECT_FALSE(view.topPlaces[0].score->Object().ActiveSelf());
  EXPECT_FALSE(view.accountActions->ActiveSelf()) << "no online account to rename or delete";
  view.Close();
  RunFrames(1);
  EXPECT_FALSE(BoardShown());

  // Thirteen pauses with 40 twice leave 12 distinct scores. The board has ten places, so it ends
  // at 3 and drops 2 and 1. A best of 0 makes the given score the one reported.
  for (const std::int32_t score : {5, 40, 12, 40, 7, 1, 2, 3, 4, 6, 8, 9, 10}) PauseWith(score, 0);
  Social().ShowLeaderboardUI();
  for (const BoardSpan span : {BoardSpan::Today, BoardSpan::ThisWeek, BoardSpan::AllTime}) {
    // The scores were all made just now, so they fall into each of the three spans and the rows
    // must be the same on every tab.
    view.ShowTab(span);
    RunFrames(1);
    EXPECT_FALSE(view.emptyLine->Object().ActiveSelf());
    std::vector<std::string> rows;
    for (const auto& place : view.topPlaces) {
      rows.push_back(place.rank->text + " " + place.name->text + " " + place.score->text);
    }
    EXPECT_EQ(rows, (Lines{"1. You 40", "2. You 12", "3. You 10", "4. You 9", "5. You 8",
                           "6. You 7", "7. You 6", "8. You 5", "9. You 4", "10. You 3"}));
    // All rows belong to the player, yet only the first carries the highlight colour; the next has
    // the plain row colour.
    EXPECT_EQ(view.topPlaces[0].score->color, view.mineColor);
    EXPECT_EQ(view.topPlaces[1].score->color, view.rowColor);
    EXPECT_FALSE(view.separator->ActiveSelf());
    // The all-time board never starts afresh, so its status must not begin with a countdown, while
    // the other two must.
    EXPECT_EQ(view.status->text.starts_with("Resets in "), span != BoardSpan::AllTime);
  }
  EXPECT_EQ(view.player->text, "You");
}

TEST(ResetsInTest, SaysWhenTheSpanStartsAfreshInMinutesHoursOrDays) {
  // Seconds are rounded up to whole minutes before they are split. 61 s gives 2 min, and 86399 s
  // gives 1440 min, which is 1 d 0 h. From one day on the minutes are dropped: 2 d 8 h and 59 s
  // rounds up to 2 d 8 h 1 min and shows as 2 d 8 h.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "Resets in 1 min"},  // never "0 min": it has not reset yet
      {59, "Resets in 1 min"},
      {61, "Resets in 2 min"},
      {59 * 60, "Resets in 59 min"},
      {5 * 3600 + 12 * 60, "Resets in 5 h 12 min"},
      {24 * 3600 - 1, "Resets in 1 d 0 h"},
      {2 * 86400 + 8 * 3600 + 59, "Resets in 2 d 8 h"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ResetsIn(seconds), text) << seconds;
}

}  // namespace
}  // namespace rollway
