/*
 * Plays short runs by publishing obstacle, star and game over events, and checks how ScoreManager
 * and StarManager count and store them. Values that a run should find are stored before Start,
 * because the managers load them as the scene comes up. Results are read from the components, from
 * the log line that each save writes, and from the preferences, in some tests after a relaunch.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/LevelManager.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class ProgressTest : public testing::SceneFixture {
 protected:
  void Start() {
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
  void Store(std::string_view key, std::int32_t value) {
    GetPrefs().SetInt(key, value);
    GetPrefs().Save();
  }
  ScoreManager& Score() { return *GetScene().FindComponent<ScoreManager>(); }
  StarManager& Stars() { return *GetScene().FindComponent<StarManager>(); }
  // Returns the save lines in log order; an empty key matches a save of any entry. Saves of the
  // volume are dropped, so the sound setting cannot disturb an expected list.
  std::vector<std::string> SavedLines(std::string_view key = "") {
    std::vector<std::string> saved;
    for (const auto& line : LogLines()) {
      if (line.starts_with("Preferences saved. " + std::string(key)) &&
          !line.starts_with("Preferences saved. volume")) {
        saved.push_back(line);
      }
    }
    return saved;
  }
};

TEST_F(ProgressTest, PointsForObstaclesAndStars) {
  Start();
  for (int i = 0; i < 3; ++i) EventManager::ObstaclePassed.Publish();
  for (int i = 0; i < 2; ++i) EventManager::StarTaken.Publish();
  // Three obstacles at 1 point and two stars at 10 make 3 + 20 = 23.
  EXPECT_EQ(Score().score, 23);
}

TEST_F(ProgressTest, BestScoreIsSavedOnlyWhenBeaten) {
  Store("score", 35);
  Start();
  EXPECT_EQ(Score().maxScore, 35);
  ClearLog();

  Score().score = 35;
  EventManager::GameOver.Publish();
  EXPECT_TRUE(SavedLines("score").empty()) << "an equal score is not saved again";

  Score().score = 40;
  EventManager::GameOver.Publish();
  EXPECT_EQ(Score().maxScore, 40);
  // The run goes on after a continue; the next game over saves the higher score.
  Score().score = 52;
  EventManager::GameOver.Publish();
  EXPECT_EQ(SavedLines("score"), (std::vector<std::string>{"Preferences saved. score = 40",
                                                           "Preferences saved. score = 52"}));
  Relaunch();
  EXPECT_EQ(GetPrefs().GetInt("score", 0), 52);
}

TEST_F(ProgressTest, StarBalanceIsSavedAfterEveryStar) {
  Store("stars", 12);
  Start();
  EXPECT_EQ(Stars().stars, 12);
  ClearLog();
  for (int i = 0; i < 3; ++i) EventManager::StarTaken.Publish();
  EventManager::GameOver.Publish();
  const auto saved = SavedLines();
  // Each star saves the new balance at once, from 12 to 13, 14 and 15. At game over the score of 3
  // * 10 = 30 beats the best of 0 and is saved, then the balance is written once more, so the
  // order of the two managers is pinned as well.
  const std::vector<std::string> expected = {
      "Preferences saved. stars = 13", "Preferences saved. stars = 14",
      "Preferences saved. stars = 15", "Preferences saved. score = 30",
      "Preferences saved. stars = 15"};
  EXPECT_EQ(saved, expected);
}

TEST_F(ProgressTest, RestartKeepsTheBalanceAndStartsANewScore) {
  Start();
  EventManager::StarTaken.Publish();
  EventManager::GameOver.Publish();
  GetScene().FindComponent<LevelManager>()->Restart();
  // Frames have to run before the new scene is examined; the accessors then find its own
  // components.
  RunFrames(2);
  EXPECT_EQ(Score().score, 0);
  EXPECT_EQ(Score().maxScore, 10);
  EXPECT_EQ(Stars().stars, 1);
  ClearLog();
  EventManager::StarTaken.Publish();
  // One star must give exactly one line. A subscriber left over from the old scene would add a
  // second.
  EXPECT_EQ(SavedLines(), std::vector<std::string>{"Preferences saved. stars = 2"})
      << "only the new scene's components react";
}

TEST_F(ProgressTest, NegativeStoredBestAndBalanceCountAsZero) {
  Store("score", -5);
  Store("stars", -3);
  // Comes after Store, whose own saves are logged too, and before Start, which writes the lines
  // looked for below.
  ClearLog();
  Start();
  EXPECT_EQ(Score().maxScore, 0);
  EXPECT_EQ(Stars().stars, 0);
  const auto lines = LogLines();
  for (const char* loaded : {"Preferences loaded. score = 0", "Preferences loaded. stars = 0"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), loaded), lines.end()) << loaded;
  }

  // A scoreless game over does not beat the best of 0, so the damaged value stays stored.
  EventManager::GameOver.Publish();
  EXPECT_EQ(GetPrefs().GetInt("score", 0), -5);
  // Unlike the best score, the balance is written at each game over, so the stored -3 has become
  // 0.
  EXPECT_EQ(GetPrefs().GetInt("stars", 0), 0);
  EventManager::ObstaclePassed.Publish();
  EventManager::StarTaken.Publish();
  EventManager::GameOver.Publish();
  Relaunch();
  // The obstacle and the star add 1 + 10 to a score still at 0, and 11 beats the best of 0.
  EXPECT_EQ(GetPrefs().GetInt("score", 0), 11);
  EXPECT_EQ(GetPrefs().GetInt("stars", 0), 1);
}

}  // namespace
}  // namespace rollway
