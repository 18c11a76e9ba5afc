/*
 * Checks that saved values reach the preference store, by a direct save and by the sound events,
 * inside the full game scene rather than on a bare component. SetUp loads that scene and runs one
 * frame, so values written on the first frame are already stored when a test body starts. Log
 * lines are compared after ClearLog, which keeps start-up output out.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class PrefsManagerTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
  }
  PrefsManager& Manager() { return *GetScene().FindComponent<PrefsManager>(); }
};

TEST_F(PrefsManagerTest, SaveWritesPersistsAndLogs) {
  ClearLog();
  Manager().Save("score", 42);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Preferences saved. score = 42"});
  // Reading back after a relaunch shows that the value outlived the run that wrote it.
  Relaunch();
  EXPECT_EQ(GetPrefs().GetInt("score", 0), 42);
}

TEST_F(PrefsManagerTest, SoundEventsWriteVolume) {
  struct Case {
    Event* event;
    std::int32_t volume;
  };
  for (const Case& c : {Case{&EventManager::SoundOff, 0}, Case{&EventManager::SoundOn, 1}}) {
    ClearLog();
    c.event->Publish();
    // The default -1 is neither volume, so a key that was not written cannot pass.
    EXPECT_EQ(GetPrefs().GetInt("volume", -1), c.volume);
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Preferences saved. volume = " + std::to_string(c.volume));
  }
}

TEST_F(PrefsManagerTest, FreshStoreReadsEveryKeyAsItsDefault) {
  for (std::string_view key : {PrefsManager::SCORE, PrefsManager::STARS}) {
    EXPECT_EQ(GetPrefs().GetInt(key, 0), 0) << key;
    EXPECT_FALSE(GetPrefs().HasKey(key)) << key;
  }
  // The store's first frame switches item 0 of each category on, which writes its key.
  for (std::string_view key :
       {PrefsManager::SKIN_TRACK, PrefsManager::SKIN_BALL, PrefsManager::SKIN_OBSTACLE,
        PrefsManager::AMBIENT, PrefsManager::WALL}) {
    EXPECT_EQ(GetPrefs().GetInt(key, -1), 0) << key;
  }
  EXPECT_EQ(GetPrefs().GetInt(PrefsManager::VOLUME, 1), 1);
}

}  // namespace
}  // namespace rollway
