/*
 * Feeds scripted touches to the input manager and reads its decisions from the log, since pushes
 * and jumps both leave lines there. SetUp places a standing ball on the ground and swaps in two
 * fakes, one for touches and one for the selected element. Play then runs one frame per touch list
 * and returns the lines of those frames in logging order. Table cases are separated by 90 idle
 * frames, because a jump is refused until the ball has landed.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "gameplay/InputManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/Collider.h"
#include "platform/Services.h"
#include "platform/TextForm.h"
#include "platform/TouchInput.h"
#include "platform/UiSelection.h"
#include "scene/Ball.h"
#include "scene/Tuning.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// The ball of the game scene jumps with its own force.
const std::string kJumpLine = "Jump. Force: " + ToText(tuning::kJump);

// Hands the input manager a fixed list of touches each frame.
class FixedTouches final : public TouchInput {
 public:
  // The same list is served again on later frames until it is replaced or cleared.
  std::vector<Touch> touches;
  int TouchCount() const override { return static_cast<int>(touches.size()); }
  // An index outside the list makes at() throw, so asking beyond TouchCount fails the test instead
  // of reading stray memory.
  Touch GetTouch(int index) const override { return touches.at(index); }
};

class FixedSelection final : public UiSelection {
 public:
  GameObject* selected = nullptr;
  GameObject* SelectedElement() const override { return selected; }
};

Touch Finger(TouchPhase phase, Vector2 delta = {}, int id = 0) {
  return Touch{id, phase, {360, 640}, delta};
}

class InputManagerTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& ball = BuildBall(scene);
      GameObject& ground = scene.CreateObject("Ground");
      ground.SetTag("Ground");
      ground.SetPosition({0, -0.5f, 0});
      ground.AddComponent<Collider>().SetSize({7, 1, 200});
      auto& input = scene.CreateObject("Input").AddComponent<InputManager>();
      input.player = ball.GetComponent<PlayerManager>();
      input.player->speed = 0.0f;  // stays where it is, on the ground
      // Swipe distances are doubled, so {3, -3} gives a push of 6. The sensitivity of 20 below
      // lies between the vertical swipes of 10 and 50 used here.
      input.force = 2.0f;
      input.jumpSwipeSensitivity = 20.0f;
      button_ = &scene.CreateObject("Button");
    });
    // The services point at members of the fixture, so a change to touches_ or selection_ is seen
    // on the next frame.
    GetEngine().GetServices().touch = &touches_;
    GetEngine().GetServices().uiSelection = &selection_;
    RunFrames(30);  // the ball settles on the ground
  }

  // Plays one touch list per frame and returns what was logged, the bus's lines left out.
  std::vector<std::string> Play(const std::vector<std::vector<Touch>>& frames) {
    ClearLog();
    for (const auto& frame : frames) {
      touches_.touches = frame;
      RunFrames(1);
    }
    touches_.touches.clear();
    std::vector<std::string> lines;
    for (auto& line : LogLines()) {
      if (!line.starts_with("Event published")) lines.push_back(line);
    }
    return lines;
  }

  FixedTouches touches_;
  FixedSelection selection_;
  GameObject* button_ = nullptr;
};

using Lines = std::vector<std::string>;
using Frames = std::vector<std::vector<Touch>>;

// The larger absolute distance decides the direction, and a tie goes to horizontal. Lines appear
// innermost first: the ball's own action, then the kind of swipe, then the phase.
TEST_F(InputManagerTest, SwipesPushOrJump) {
  struct Case {
    const char* what;
    Vector2 delta;
    Lines expected;
  };
  const Case cases[] = {
      {"a tie counts as horizontal",
       {3, -3},
       {"Horizontal move: (6, 0, 0), isCollide = true", "Swipe horizontal", "Touch phase: Moved"}},
      {"no movement is a tie too",
       {0, 0},
       {"Horizontal move: (0, 0, 0), isCollide = true", "Swipe horizontal", "Touch phase: Moved"}},
      {"leftwards pushes towards -x",
       {-5, 1},
       {"Horizontal move: (-10, 0, 0), isCollide = true", "Swipe horizontal",
        "Touch phase: Moved"}},
      {"a downward swipe jumps too", {1, -50}, {kJumpLine, "Swipe vertical", "Touch phase: Moved"}},
      {"a slow vertical drift does nothing", {1, 10}, {"Touch phase: Moved"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFrames(90);  // back on the ground
    EXPECT_EQ(Play({{Finger(TouchPhase::Moved, c.delta)}}), c.expected);
  }
}

// A tap jumps if a stationary frame lies between touch and release, the finger has not moved and
// no element is selected.
TEST_F(InputManagerTest, ATapHeldStillAndReleasedJumps) {
  const auto began = Finger(TouchPhase::Began);
  const auto still = Finger(TouchPhase::Stationary);
  const auto ended = Finger(TouchPhase::Ended);
  // Two vertical units stay below the jump sensitivity, so this move cancels the tap without
  // causing a jump itself.
  const auto moved = Finger(TouchPhase::Moved, {0, 2});
  struct Case {
    const char* what;
    Frames frames;
    bool onButton;
    bool jumps;
  };
  const Case cases[] = {
      {"held still, then lifted", {{began}, {still}, {still}, {ended}}, false, true},
      {"lifted on a button", {{began}, {still}, {ended}}, true, false},
      {"moved before lifting", {{began}, {still}, {moved}, {ended}}, false, false},
      {"lifted at once", {{began}, {ended}}, false, false},
      {"a second finger is ignored",
       {{began, Finger(TouchPhase::Moved, {50, 0}, 1)}, {still}, {ended}},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFrames(90);
    selection_.selected = c.onButton ? button_ : nullptr;
    const Lines lines = Play(c.frames);
    const bool jumped = std::ranges::count(lines, std::string(kJumpLine)) == 1;
    EXPECT_EQ(jumped, c.jumps);
    EXPECT_EQ(lines.back(), "Touch phase: Ended");
  }
}

TEST_F(InputManagerTest, NoTouchLogsNothingAndCanceledOnlyItsPhase) {
  EXPECT_TRUE(Play({{}, {}}).empty());
  EXPECT_EQ(Play({{Finger(TouchPhase::Canceled)}}), Lines{"Touch phase: Canceled"});
}

}  // namespace
}  // namespace rollway
