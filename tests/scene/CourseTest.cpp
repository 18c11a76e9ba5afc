/*
 * Rolls the ball at single course pieces in the running Scene 0 and checks hits, passes and
 * attempts, along with the geometry they rest on. The usual path is Lay to copy a template onto
 * the track, Roll to place and launch the ball, RollPast to run frames until it is beyond the
 * piece, and Clear before the next copy. Each obstacle has a solid collider for the hit and a
 * trigger behind it for the pass. A hit obstacle drops below the track, so its height tells the
 * tests that it was hit.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "core/ImmortalVariables.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/Spawner.h"
#include "platform/Collider.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"
#include "scene/SceneZero.h"
#include "scene/Tuning.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// A ball touching the rear face of a body reaches at most this far behind it, so a pass volume
// starting beyond that cannot be entered during the touch.
constexpr float kBallWidth = 2.0f * tuning::kBallRadius;

// Scene 0 running with an empty course; the test lays out the pieces and rolls the ball.
class CourseTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    // Set before the load, since the scene is to come up running and not in the menu of a fresh
    // start.
    ImmortalVariables::isLevelRestarted = true;
    GetEngine().LoadScene(BuildSceneZero);
    spawner_ = GetScene().FindComponent<Spawner>();
    // Switched off before the first frame so that it lays no pieces of its own. Its list of
    // templates can still be read.
    spawner_->SetEnabled(false);
    ball_ = GetScene().Find("Ball");
    RunFrames(2);
  }

  // A fresh copy of the template on the middle lane, a little ahead of the ball.
  GameObject& Lay(const GameObject& piece, float ahead = 8.0f) {
    GameObject& lane = *GetScene().Find("Lane 0");
    const float z = ball_->Position().z + ahead;
    // Keeps the template's own height and rotation; only x and z are chosen here.
    GameObject& copy = GetScene().Instantiate(piece, {0.0f, piece.LocalPosition().y, z},
                                              piece.LocalRotation(), &lane);
    // Gives the new components a frame before a test measures or hits them. The reference returned
    // holds until Clear.
    RunFrames(1);
    return copy;
  }

  // The ball put at (x, z) on the track, rolling forward, with ten attempts.
  void Roll(float x, float z) {
    // At a height of one radius the ball just rests on the track surface at y 0.
    ball_->SetPosition({x, tuning::kBallRadius, z});
    auto* body = ball_->GetComponent<RigidBody>();
    body->SetVelocity({0.0f, 0.0f, 12.0f});
    // Removes spin left from the previous roll, which could push the ball aside.
    body->SetAngularVelocity({});
    Player().attempts = 10.0f;
  }

  // Frames until the ball is a few units past z, before the clean-up zone reaches the piece.
  void RollPast(float z) {
    // The limit of 120 frames ends the loop even if the ball gets stuck short of z.
    for (int frame = 0; frame < 120 && ball_->Position().z < z + 4.0f; ++frame) RunFrames(1);
  }

  // Destroys at once rather than at a later point in the frame, so the old piece cannot meet the
  // next roll. References to it are dead afterwards.
  void Clear(GameObject& piece) { GetScene().DestroyNow(piece); }

  PlayerManager& Player() { return *ball_->GetComponent<PlayerManager>(); }

  // Looks at direct children only. Their order is that of the piece, which lets a test match
  // obstacles by index.
  static std::vector<Obstacle*> ObstaclesOf(const GameObject& piece) {
    std::vector<Obstacle*> found;
    for (GameObject* child : piece.Children()) {
      if (auto* obstacle = child->GetComponent<Obstacle>()) found.push_back(obstacle);
    }
    return found;
  }

  static const Collider& Solid(const Obstacle& obstacle) {
    for (const auto& component : obstacle.Object().Components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (collider != nullptr && !collider->IsTrigger()) return *collider;
    }
    throw std::logic_error("an obstacle without a body");
  }

  static const Collider& Pass(const Obstacle& obstacle) {
    for (const auto& component : obstacle.Object().Components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (collider != nullptr && collider->IsTrigger()) return *collider;
    }
    throw std::logic_error("an obstacle without a pass volume");
  }

  const GameObject& Template(const std::string& name) const {
    for (const GameObject* piece : spawner_->templates) {
      if (piece->Name() == name) return *piece;
    }
    throw std::logic_error("no template " + name);
  }

  Spawner* spawner_ = nullptr;
  GameObject* ball_ = nullptr;
};

TEST_F(CourseTest, PassVolumesLieAClearBallWidthBehindTheirBodies) {
  for (const GameObject* piece : spawner_->templates) {
    SCOPED_TRACE(piece->Name());
    GameObject& copy = Lay(*piece, 80.0f);       // well ahead of the rolling ball
    // Checked in each pose, because the bounds move and grow with the obstacle: a gap that holds
    // at rest could close at the far end of a slide.
    for (int frame = 0; frame < 120; ++frame) {  // slides, pulses and spins go through their poses
      for (const Obstacle* obstacle : ObstaclesOf(copy)) {
        const Bounds body = Solid(*obstacle).WorldBounds();
        const Bounds pass = Pass(*obstacle).WorldBounds();
        ASSERT_GE(pass.Min().z, body.Max().z + kBallWidth) << obstacle->Object().Name();
        ASSERT_LE(pass.Min().x, -tuning::kTrackWidth * 0.5f) << "spans the track";
        ASSERT_GE(pass.Max().x, tuning::kTrackWidth * 0.5f) << "spans the track";
        ASSERT_GE(pass.Max().y, 2.5f) << "a ball jumping the obstacle goes through it";
      }
      RunFrames(1);
    }
    Clear(copy);
  }
}

TEST_F(CourseTest, ASurvivedHitNeverCountsAsAPass) {
  for (const GameObject* piece : spawner_->templates) {
    const std::size_t count = ObstaclesOf(*piece).size();
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(piece->Name() + " #" + std::to_string(i));
      GameObject& copy = Lay(*piece);
      // Taken from the copy by index; the obstacles counted above belong to the template and are
      // not the ones on the track.
      Obstacle& hit = *ObstaclesOf(copy)[i];
      // Measured before the roll, as the obstacle drops away when hit and its later bounds would
      // no longer tell where it stood.
      const Bounds body = Solid(hit).WorldBounds();
      // Leaves 0.3 between the front of the ball and the body. At 12 units per second that is
      // about 0.025 s, so a moving obstacle is still nearly where it was measured.
      Roll(body.center.x, body.Min().z - tuning::kBallRadius - 0.3f);
      RollPast(body.Max().z);
      EXPECT_LT(hit.Object().Position().y, -1.0f) << "the hit obstacle dropped out of the way";
      EXPECT_LT(Pass(hit).WorldBounds().Max().y, 0.0f) << "its pass volume went with it";
      EXPECT_FALSE(hit.IsPassed());
      EXPECT_GT(ball_->Position().z, body.Max().z + 4.0f) << "the ball rolled on";
      EXPECT_EQ(Player().attempts, 9.0f) << "one attempt for one hit";
      Clear(copy);
    }
  }
}

TEST_F(CourseTest, TwinBlocksNeverTakeTwoAttemptsForOneTouch) {
  const GameObject& twin = Template("Twin Blocks");
  // Sweeps the start across the lane in steps of 0.15, to cover a square hit on either block,
  // grazing ones and the gap.
  for (float x = -1.8f; x <= 1.8f; x += 0.15f) {
    SCOPED_TRACE("ball at x " + std::to_string(x));
    GameObject& copy = Lay(twin);
    const std::vector<Obstacle*> blocks = ObstaclesOf(copy);
    Roll(x, copy.Position().z);
    int hidden = 0;
    for (int frame = 0; frame < 120 && ball_->Position().z < copy.Position().z + 6.0f; ++frame) {
      RunFrames(1);
      int now = 0;
      for (const Obstacle* block : blocks) now += block->Object().Position().y < 0.0f ? 1 : 0;
      // Compares with the frame before: going from 0 to 1 and some frames later to 2 is allowed
      // and leaves 10 - 2 = 8 attempts, while 0 to 2 within one frame fails.
      ASSERT_LE(now - hidden, 1) << "both blocks taken by one touch, frame " << frame;
      hidden = now;
    }
    // A ball knocked aside by one block may still run into the other: a second touch.
    EXPECT_EQ(Player().attempts, 10.0f - static_cast<float>(hidden));
    Clear(copy);
  }
  // Through the gap between them, touching neither.
  GameObject& copy = Lay(twin);
  Roll(0.0f, copy.Position().z);
  RollPast(copy.Position().z + 2.0f);
  EXPECT_EQ(Player().attempts, 10.0f);
  // One roll through the gap has to pass both blocks, not just one of them.
  for (const Obstacle* obstacle : ObstaclesOf(copy)) EXPECT_TRUE(obstacle->IsPassed());
}

TEST_F(CourseTest, SpinningBarCountsOnceWhateverItsAngle) {
  const GameObject& bar = Template("Spinning Bar");
  for (const float degrees : {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 150.0f}) {
    for (const float side : {-2.6f, 2.6f}) {  // beside the circle it sweeps
      SCOPED_TRACE(std::to_string(degrees) + " degrees, ball at x " + std::to_string(side));
      GameObject& copy = Lay(bar);
      GameObject& spinner = ObstaclesOf(copy).front()->Object();
      // Sets the starting angle only after Lay has run its frame, so the roll begins from the
      // chosen pose.
      spinner.SetRotation(Quaternion::AngleAxis(degrees, Vector3::Up()));
      Roll(side, copy.Position().z - 2.0f);
      RollPast(copy.Position().z + 6.0f);
      EXPECT_TRUE(ObstaclesOf(copy).front()->IsPassed());
      EXPECT_EQ(Player().attempts, 10.0f);
      Clear(copy);
    }
  }
}

TEST_F(CourseTest, PulsingBlockKeepsItsUndersideOnTheTrack) {
  GameObject& copy = Lay(Template("Pulsing Block"), 80.0f);
  const Obstacle& pulse = *ObstaclesOf(copy).front();
  // Both start outside the heights expected of the block, so the first frame replaces them.
  float lowest = 10.0f, highest = 0.0f;
  for (int frame = 0; frame < 150; ++frame) {  // more than a whole pulse, out and back
    const Bounds body = Solid(pulse).WorldBounds();
    // Growing about a fixed centre would break this: a block going from 1 to 1.6 high would sink
    // 0.3 into the track.
    ASSERT_NEAR(body.Min().y, 0.0f, 1e-3f) << "frame " << frame;
    lowest = std::min(lowest, body.Size().y);
    highest = std::max(highest, body.Size().y);
    RunFrames(1);
  }
  // Without this a block that stood still would pass the loop above.
  EXPECT_GT(highest - lowest, 0.6f) << "it did pulse";
}

}  // namespace
}  // namespace rollway
