/*
 * Checks which calls the game makes to its analytics, advertising and game services while scene 0
 * starts and when the level restarts. Start loads the scene and runs two frames; after that the
 * tests read the list of calls the fixture's service layers recorded and the errors in the log.
 * The order of calls is part of what is checked, except in the last test, which only asks whether
 * a call belongs to a known set.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/LevelManager.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

using Lines = std::vector<std::string>;

class ServiceStartupTest : public testing::SceneFixture {
 protected:
  void Start() {
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(2);
  }
  Lines CallsStartingWith(std::string_view prefix) {
    Lines calls;
    for (const std::string& call : Layers().Calls().List()) {
      if (call.starts_with(prefix)) calls.push_back(call);
    }
    return calls;
  }
  Lines ErrorLines() {
    Lines lines;
    for (const auto& line : LogEntries()) {
      if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
  }
};

TEST_F(ServiceStartupTest, AvailableAnalyticsIsSwitchedOnQuietly) {
  Start();
  // The whole list is compared, so an extra, missing or swapped analytics call fails here.
  EXPECT_EQ(CallsStartingWith("analytics."),
            (Lines{"analytics.checkDependencies", "analytics.enableCollection true"}));
  EXPECT_TRUE(Layers().AnalyticsLayer().CollectionEnabled());
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ServiceStartupTest, UnavailableAnalyticsLogsOneErrorAndIsNotSwitchedOn) {
  // The services are set up before Start, because the dependency check already runs while the
  // scene starts.
  UseServices({.analyticsStatus = "MissingPlayServices"});
  Start();
  EXPECT_EQ(CallsStartingWith("analytics."), (Lines{"analytics.checkDependencies"}));
  EXPECT_EQ(ErrorLines(),
            (Lines{"Could not resolve all Analytics dependencies: MissingPlayServices"}));
}

// The order counts for the restart test, which compares it line by line. The last test uses the
// same lines as a plain set.
const Lines kAdsStartUp = {
    "ads.initialize rollway-android",       "ads.rewardedVideo",
    "ads.addHandler rewardEarned",          "ads.addHandler videoClosed",
    "ads.addHandler videoFailedToLoad",     "ads.partner1.initialize",
    "consent partner1 hasUserConsent true", "consent partner2 userConsent true",
    "consent partner3 userConsent 1",       "consent partner3 subjectToGDPR true",
    "consent partner4 gdprConsent true",
};
const Lines kAdsHandlersRemoved = {
    "ads.removeHandler rewardEarned",
    "ads.removeHandler videoClosed",
    "ads.removeHandler videoFailedToLoad",
};

TEST_F(ServiceStartupTest, ARestartRemovesTheOldHandlersBeforeStartingTheAdsAgain) {
  Start();
  GetScene().FindComponent<LevelManager>()->Restart();
  RunFrames(2);
  // Start-up, removal, start-up again: 11 + 3 + 11 = 25 lines in this order. A handler removed
  // after the second start-up would fail the comparison.
  Lines expected = kAdsStartUp;
  expected.insert(expected.end(), kAdsHandlersRemoved.begin(), kAdsHandlersRemoved.end());
  expected.insert(expected.end(), kAdsStartUp.begin(), kAdsStartUp.end());
  Lines adsCalls;
  for (const std::string& call : Layers().Calls().List()) {
    if (call.starts_with("ads.") || call.starts_with("consent ")) adsCalls.push_back(call);
  }
  EXPECT_EQ(adsCalls, expected);
  // Three handlers and not six, which shows that the first set is really gone and not merely
  // reported as removed.
  EXPECT_EQ(Layers().AdvertisingLayer().RewardedVideoInstance().HandlerCount(), 3u);
}

// Across restarts the game's calls stay within what the layers record: sign-in, reports,
// the leaderboard screen, the analytics switch and the advertising start-up. None shows an ad.
TEST_F(ServiceStartupTest, RestartsMakeNoCallBeyondStartUpSignInAndReports) {
  Start();
  for (int round = 0; round < 3; ++round) {
    RunFrames(30);
    GetScene().FindComponent<LevelManager>()->Restart();
  }
  // The last round ends with a restart, so these frames let that reload start its services before
  // the calls are read.
  RunFrames(2);
  std::set<std::string> allowed(kAdsStartUp.begin(), kAdsStartUp.end());
  allowed.insert(kAdsHandlersRemoved.begin(), kAdsHandlersRemoved.end());
  allowed.insert({"games.activate", "games.debugLog", "games.authenticate",
                  "analytics.checkDependencies", "analytics.enableCollection true"});
  for (const std::string& call : Layers().Calls().List()) {
    // A report carries its score in the text, so it is matched by its beginning and not looked up
    // in the set.
    EXPECT_TRUE(allowed.contains(call) || call.starts_with("games.reportScore ")) << call;
  }
}

}  // namespace
}  // namespace rollway
