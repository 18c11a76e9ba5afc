/*
 * Follows the stopping and starting of game time through the real scene: a fresh start pauses, a
 * restart resumes, and a game over stops time again. The tests load the scene, run single frames,
 * and read the time scale, the log and the static event lists. Frame counts matter, since a
 * restart takes effect at the end of a frame and the new scene resumes in the frame after it.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/ImmortalVariables.h"
#include "core/LevelManager.h"
#include "scene/SceneZero.h"
#include "support/EventInspection.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class LevelManagerTest : public testing::SceneFixture {
 protected:
  // Looked up on each call, because a restart replaces the scene and a kept reference would point
  // to the old component.
  LevelManager& Level() { return *GetScene().FindComponent<LevelManager>(); }
};

TEST_F(LevelManagerTest, FreshStartPublishesPauseAndStopsTime) {
  // Time is set running first, so the 0 below can only come from the pause.
  GetClock().SetTimeScale(1.0f);
  GetEngine().LoadScene(BuildSceneZero);
  // Clearing after the load shows that the pause is published in the first frame and not while the
  // scene is built.
  ClearLog();
  RunFrames(1);
  EXPECT_EQ(GetClock().TimeScale(), 0.0f);
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Event published. Callback: Game (LevelManager) => Pause"),
            lines.end());
  EXPECT_FALSE(ImmortalVariables::isLevelRestarted);
}

TEST_F(LevelManagerTest, RestartedSceneResumesAlthoughTimeWasStopped) {
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(1);
  ASSERT_EQ(GetClock().TimeScale(), 0.0f);

  // The second round restarts a scene that itself came from a restart.
  for (int restart = 0; restart < 2; ++restart) {
    Level().Restart();
    EXPECT_TRUE(ImmortalVariables::isLevelRestarted);
    EXPECT_EQ(GetClock().TimeScale(), 0.0f) << "unchanged until the new scene's first frame";
    RunFrames(1);  // the reload happens at the end of this frame
    ClearLog();
    RunFrames(1);
    EXPECT_EQ(GetClock().TimeScale(), 1.0f);
    // The flag is used up by the new scene's start, so it does not carry over to a later load.
    EXPECT_FALSE(ImmortalVariables::isLevelRestarted);
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Event published. Callback: Game (LevelManager) => Resume"),
              lines.end());
    // Stops time again, so the next round also begins from a time scale of 0.
    Level().Pause();
  }
}

TEST_F(LevelManagerTest, GameOverStopsTimeLikeThePauseButton) {
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(1);
  // The scene starts stopped, so time must run before a game over can be seen to stop it.
  EventManager::Resume.Publish();
  EXPECT_EQ(GetClock().TimeScale(), 1.0f);
  EventManager::GameOver.Publish();
  EXPECT_EQ(GetClock().TimeScale(), 0.0f);
}

TEST_F(LevelManagerTest, ReloadsKeepOneImmortalAndOnlyLiveSubscriptions) {
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(1);
  ImmortalVariables* first = ImmortalVariables::instance;
  ASSERT_NE(first, nullptr);
  // The course is drawn at random on every load: compare the scene's fixed components only.
  const auto fixedOnes = [] {
    auto lines = testing::Subscriptions();
    std::erase_if(lines, [](const std::string& l) { return l.find("Obstacle") != l.npos; });
    return lines;
  };
  const auto before = fixedOnes();

  for (int reload = 0; reload < 3; ++reload) {
    Level().Restart();
    // The first frame ends with the reload, and the second is the new scene's first.
    RunFrames(2);
  }
  EXPECT_EQ(GetScene().FindComponents<ImmortalVariables>().size(), 1u);
  // The same address shows that the instance outlived the reloads and was not replaced by an equal
  // one.
  EXPECT_EQ(ImmortalVariables::instance, first);
  // The new components subscribed exactly as the first ones did, and nobody else is left.
  EXPECT_EQ(fixedOnes(), before);
  for (const auto& [name, event] : testing::AllEvents()) {
    for (const Callback& callback : event->callbacks) {
      // A callback left behind by an old scene would have a destroyed object as its target.
      EXPECT_FALSE(callback.Target()->Object().IsDestroyed()) << name;
    }
  }
}

TEST_F(LevelManagerTest, DestroyingTheSceneWithdrawsEverySubscription) {
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(1);
  // Makes sure there is something to withdraw, or the empty list after the relaunch would prove
  // nothing.
  EXPECT_FALSE(testing::Subscriptions().empty());
  Relaunch();
  EXPECT_TRUE(testing::Subscriptions().empty());
  EXPECT_EQ(ImmortalVariables::instance, nullptr);
}

}  // namespace
}  // namespace rollway
