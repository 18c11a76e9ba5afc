/*
 * Checks that `PauseRunLikeThePauseButton` clicks the scene's `Pause` button once while time runs
 * and the button is active and interactable, and not at all when one of these fails. Each case
 * gets a scene of its own and one frame before the call.
 */
#include <gtest/gtest.h>

#include "app/window/RunPause.h"
#include "platform/Button.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class RunPauseTest : public testing::SceneFixture {};

TEST_F(RunPauseTest, ClicksTheLivePauseButtonOnlyWhileARunPlays) {
  struct Case {
    const char* what;
    float timeScale;
    bool interactable;
    bool active;
    int clicks;
  };
  const Case cases[] = {
      {"playing", 1.0f, true, true, 1},
      {"already paused or on the menu", 0.0f, true, true, 0},
      {"button not interactable", 1.0f, false, true, 0},
      {"button hidden", 1.0f, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts over for each case, since the previous button's handler refers to a counter that has
    // gone out of scope.
    Relaunch();
    int clicks = 0;
    GetEngine().LoadScene([&](Scene& scene) {
      scene.CreateObject("Pause Label");  // a name alike is not the button
      GameObject& pause = scene.CreateObject("Pause");
      auto& button = pause.AddComponent<Button>();
      button.interactable = c.interactable;
      button.onClick = [&clicks] { ++clicks; };
      pause.SetActive(c.active);
    });
    RunFrames(1);
    PauseRunLikeThePauseButton(GetScene(), c.timeScale);
    EXPECT_EQ(clicks, c.clicks);
  }
}

}  // namespace
}  // namespace rollway
