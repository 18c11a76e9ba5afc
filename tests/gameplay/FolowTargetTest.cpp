/*
 * Checks a camera that follows a target at the offset the two had when the scene was loaded, with
 * axes that can be locked and an optional damping. Make builds target and camera anew, after which
 * a test moves the target and runs frames. SmoothDamp is also called directly, without a scene.
 */
#include <gtest/gtest.h>

#include "gameplay/FolowTarget.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class FolowTargetTest : public testing::SceneFixture {
 protected:
  FolowTarget& Make(bool lockX, bool lockY, bool lockZ, float damping) {
    FolowTarget* follow = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      target_ = &scene.CreateObject("Ball");
      target_->SetPosition({0, 0.5f, 0});
      GameObject& camera = scene.CreateObject("Camera");
      camera.SetPosition({1, 4, -6});
      follow = &camera.AddComponent<FolowTarget>();
      follow->target = target_;
      follow->lockX = lockX;
      follow->lockY = lockY;
      follow->lockZ = lockZ;
      follow->damping = damping;
    });
    GetClock().SetTimeScale(1.0f);
    return *follow;
  }
  GameObject* target_ = nullptr;
};

TEST_F(FolowTargetTest, KeepsItsOffsetOnUnlockedAxes) {
  struct Case {
    bool x, y, z;
    Vector3 expected;  // after the target moves to (5, 2, 30)
  };
  const Case cases[] = {
      {false, false, false, {6, 5.5f, 24}},
      {false, true, false, {6, 4, 24}},  // the height never changes
      {true, true, true, {1, 4, -6}},    // never moves
      {true, false, false, {1, 5.5f, 24}},
  };
  for (const Case& c : cases) {
    Relaunch();
    FolowTarget& follow = Make(c.x, c.y, c.z, 0.0f);
    // Camera minus target at load: (1, 4, -6) - (0, 0.5, 0). Moving the target to (5, 2, 30)
    // therefore gives (6, 5.5, 24), and a locked axis keeps the camera's own start value.
    EXPECT_EQ(follow.Offset(), (Vector3{1, 3.5f, -6}));
    target_->SetPosition({5, 2, 30});
    RunFrames(1);
    EXPECT_EQ(follow.Object().Position(), c.expected);
  }
}

TEST_F(FolowTargetTest, DampingGlidesAndAPausedFrameStandsStill) {
  FolowTarget& follow = Make(false, false, false, 0.3f);
  target_->SetPosition({0, 0.5f, 10});
  RunFrames(1);
  const float first = follow.Object().Position().z;
  EXPECT_GT(first, -6.0f);
  EXPECT_LT(first, 4.0f) << "glides instead of jumping";
  RunFrames(5);
  const Vector3 before = follow.Object().Position();
  const Vector3 velocity = follow.Velocity();
  GetClock().SetTimeScale(0.0f);
  RunFrames(3);
  EXPECT_EQ(follow.Object().Position(), before);
  // The velocity must survive the pause, or the glide would resume with a jolt.
  EXPECT_EQ(follow.Velocity(), velocity);
  GetClock().SetTimeScale(1.0f);
  RunFrames(240);
  EXPECT_NEAR(follow.Object().Position().z, 4.0f, 1e-3f);
}

TEST(SmoothDampTest, NeverOvershootsTheGoal) {
  // At 50 units per second a 0.1 s step could cover 5 units, with the goal just 1 away; the result
  // stops on the goal and the leftover velocity is dropped.
  Vector3 velocity{50, 0, 0};
  const Vector3 result = SmoothDamp({0, 0, 0}, {1, 0, 0}, velocity, 0.1f, 0.1f);
  EXPECT_EQ(result, (Vector3{1, 0, 0}));
  EXPECT_EQ(velocity, Vector3::Zero());
}

}  // namespace
}  // namespace rollway
