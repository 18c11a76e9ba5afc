/*
 * Drives the ball through real physics steps and checks its ground drive, jumps, sideways pushes,
 * respawn and falls. The fixture rebuilds the same track for each test, and Settle comes first
 * where the ball must rest on the ground. Some checks call a PlayerManager method and then step
 * the physics once by hand, which isolates one force; others run whole frames and watch the
 * outcome. Events are observed through one shared counter, so a test must start listening before
 * the action it counts.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "gameplay/DeathZone.h"
#include "gameplay/PlayerManager.h"
#include "host/physics/BulletWorld.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/RigidBody.h"
#include "platform/TextForm.h"
#include "scene/Ball.h"
#include "scene/Tuning.h"
#include "support/EventCounter.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// The ball of the game on a plain ground box, with walls, in the real physics world.
class BallTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene([&](Scene& scene) {
      ball_ = &BuildBall(scene);
      ball_->GetComponent<PlayerManager>()->speed = 0.0f;  // tests that drive set their own
      GameObject& ground = scene.CreateObject("Ground");
      ground.SetTag("Ground");
      ground.SetPosition({0, -0.5f, 50});
      auto& floor = ground.AddComponent<Collider>();
      floor.SetSize({7, 1, 120});
      floor.SetFriction(0.0f);  // a sliding ball: velocities show the forces alone
      // Walls are 0.4 wide, so centres at 3.7 put the inner faces at x = -3.5 and 3.5, flush with
      // the edges of the floor.
      for (float x : {-3.7f, 3.7f}) {
        GameObject& wall = scene.CreateObject("Wall");
        wall.SetTag("Wall");
        wall.SetPosition({x, 0.3f, 50});
        wall.AddComponent<Collider>().SetSize({0.4f, 0.6f, 120});
      }
      counter_ = &scene.CreateObject("Counter").AddComponent<testing::EventCounter>();
    });
    GetClock().SetTimeScale(1.0f);
  }

  void Count(Event& event) { counter_->Listen(event); }

  PlayerManager& Player() { return *ball_->GetComponent<PlayerManager>(); }
  RigidBody& Body() { return *ball_->GetComponent<RigidBody>(); }
  void Settle() { RunFrames(30); }

  GameObject* ball_ = nullptr;
  testing::EventCounter* counter_ = nullptr;
};

TEST_F(BallTest, OnTheGroundTheDriveIsExactlySpeedForward) {
  Settle();
  ASSERT_TRUE(Player().IsCollide());
  Player().speed = 6.0f;
  // Sideways speed would reduce the drive, so the ball starts from rest. The expected gain below
  // has no mass in it and so holds for a ball of mass 1: a step of 0.02 s, for instance, would add
  // 0.12.
  Body().SetVelocity({0, 0, 0});
  const Vector3 before = Body().Velocity();
  Player().OnPhysicsStep();
  GetEngine().GetPhysics().Step(GetClock().FixedDeltaTime());
  const Vector3 after = Body().Velocity();
  // The drive acts over one step: dv = F / m * dt, along +z only.
  EXPECT_NEAR(after.z - before.z, 6.0f * GetClock().FixedDeltaTime(), 1e-4f);
  EXPECT_NEAR(after.x, 0.0f, 1e-4f);
}

TEST_F(BallTest, SidewaysSpeedEatsIntoTheDrive) {
  Settle();
  Player().speed = 4.0f;
  // Sideways speed equal to the drive leaves no forward force at all.
  Body().SetVelocity({4.0f, 0, 0});
  const float z = Body().Velocity().z;
  Player().OnPhysicsStep();
  GetEngine().GetPhysics().Step(GetClock().FixedDeltaTime());
  EXPECT_NEAR(Body().Velocity().z, z, 1e-4f);
}

TEST_F(BallTest, JumpsOnceAndNotAgainInTheAir) {
  Settle();
  ClearLog();
  Player().Jump();
  Player().Jump();
  // One line for two calls: the first jump clears the ground flag at once, before a physics step,
  // and the second is refused without a log line.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Jump. Force: " + ToText(tuning::kJump)});
  EXPECT_FALSE(Player().IsCollide());
  RunFrames(10);
  EXPECT_GT(ball_->Position().y, 1.0f) << "the jump lifts the ball";
  RunFrames(120);
  EXPECT_TRUE(Player().IsCollide()) << "landed again";
}

// A jump that does not lift the ball (too weak, or stopped at once by something above it)
// leaves it on the ground: drive and jumps come back after the jump's step, silently.
TEST_F(BallTest, AJumpThatLeavesTheBallOnTheGroundGivesItsDriveBack) {
  struct Case {
    const char* what;
    float jump;
    bool lid;  // a low box right above the ball
  };
  const Case cases[] = {
      {"too weak to lift it", 5.0f, false},
      {"just strong enough to leave the ground and no more", 10.0f, false},
      {"stopped by a lid", 420.0f, true},
  };
  Count(EventManager::HitGround);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Settle();
    GameObject* lid = nullptr;
    if (c.lid) {
      lid = &GetScene().CreateObject("Lid");
      // Half a unit thick and centred at 1.25, the lid has its underside at y 1.0, where a ball
      // resting at y 0.5 has its top. It takes the ball's current x and z because earlier cases
      // drove the ball along the track.
      lid->SetPosition({ball_->Position().x, 1.25f, ball_->Position().z});
      lid->AddComponent<Collider>().SetSize({3, 0.5f, 3});
      RunFrames(1);
    }
    ASSERT_TRUE(Player().IsCollide());
    counter_->count = 0;
    Player().jump = c.jump;
    Player().speed = 6.0f;
    ClearLog();
    Player().Jump();
    EXPECT_FALSE(Player().IsCollide());
    RunFrames(30);
    EXPECT_TRUE(Player().IsCollide()) << "back on the ground";
    // From rest, a drive of 6 needs at least a sixth of a second to pass 1, so the drive must have
    // come back well before the thirty frames were over.
    EXPECT_GT(Body().Velocity().z, 1.0f) << "driven again";
    EXPECT_EQ(counter_->count, 0) << "it never left the ground: no landing";
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Jump. Force: " + ToText(c.jump)});
    ClearLog();
    Player().Jump();
    EXPECT_EQ(LogLines().size(), 1u) << "it can jump again";
    if (lid != nullptr) GetScene().Destroy(*lid);
    Player().speed = 0.0f;
    RunFrames(120);  // down again from that jump
    Body().SetVelocity({0, 0, 0});
  }
}

TEST_F(BallTest, NoDriveInTheAir) {
  Settle();
  Player().Jump();
  RunFrames(5);
  const float z = Body().Velocity().z;
  Player().OnPhysicsStep();  // airborne: nothing is added
  GetEngine().GetPhysics().Step(GetClock().FixedDeltaTime());
  EXPECT_LE(Body().Velocity().z, z + 1e-4f);
}

TEST_F(BallTest, SidewaysPushGoesTowardsPlusXAndIsWeakerInTheAir) {
  Settle();
  ClearLog();
  Player().AddHorizontalForce(-30.0f);
  // The sign flips: an argument of -30 pushes towards +x and is logged as 30.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Horizontal move: (30, 0, 0), isCollide = true"});
  GetEngine().GetPhysics().Step(GetClock().FixedDeltaTime());
  const float groundPush = Body().Velocity().x;
  EXPECT_GT(groundPush, 0.0f);

  Body().SetVelocity({0, 0, 0});
  Player().Jump();
  RunFrames(3);
  const float x = Body().Velocity().x;
  ClearLog();
  Player().AddHorizontalForce(-30.0f);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"Horizontal move: (30, 0, 0), isCollide = false"})
      << "the unscaled push is logged";
  GetEngine().GetPhysics().Step(GetClock().FixedDeltaTime());
  EXPECT_NEAR(Body().Velocity().x - x, groundPush * Player().flightControl, 0.05f);
}

TEST_F(BallTest, LandingAnnouncesItselfOnlyAfterTheFirstSecond) {
  Count(EventManager::HitGround);
  Settle();  // the first landing, within the first second
  EXPECT_TRUE(Player().IsCollide());
  EXPECT_EQ(counter_->count, 0);
  // Thirty frames plus these sixty make 1.5 s, past the first second in which landings stay
  // silent.
  RunFrames(60);
  Player().Jump();
  RunFrames(120);
  EXPECT_EQ(counter_->count, 1);
}

TEST_F(BallTest, TouchingAndLeavingAWallEachAnnounceAHit) {
  Count(EventManager::HitWall);
  Settle();
  // The sideways drag stops the ball within about a twelfth of its speed in units: far enough
  // to reach the wall, three units away.
  Body().SetVelocity({60.0f, 0, 0});
  RunFrames(60);
  EXPECT_EQ(counter_->count, 1) << "touching the wall";
  Body().SetVelocity({-60.0f, 0, 0});
  // At a twelfth of 60 the ball glides back about 5 units, short of the 6 between the two contact
  // positions, so the far wall adds no third hit.
  RunFrames(20);
  EXPECT_EQ(counter_->count, 2) << "and leaving it";
}

TEST_F(BallTest, RespawnPutsAFallenBallBackOnTheCentreLine) {
  ball_->SetPosition({2.0f, 3.0f, 40.0f});
  Player().Respawn();
  EXPECT_EQ(ball_->Position(), (Vector3{2.0f, 3.0f, 40.0f})) << "a ball above y 0 stays";

  // Below y 0 the ball goes to x 0 and y 0.5 but keeps its z, so the distance covered survives the
  // fall. Both velocities are cleared, or it would go on falling and spinning from its new place.
  ball_->SetPosition({2.0f, -4.0f, 40.0f});
  Body().SetVelocity({1, -5, 3});
  Player().Respawn();
  EXPECT_EQ(ball_->Position(), (Vector3{0.0f, 0.5f, 40.0f}));
  EXPECT_EQ(Body().Velocity(), Vector3::Zero());
  EXPECT_EQ(Body().AngularVelocity(), Vector3::Zero());
}

TEST_F(BallTest, SpeedGrowsWithEveryPassAndStarAndAttemptsStartAtTen) {
  EXPECT_EQ(Player().attempts, 10.0f);
  const float start = Player().speed;
  for (int i = 0; i < 3; ++i) EventManager::ObstaclePassed.Publish();
  for (int i = 0; i < 2; ++i) EventManager::StarTaken.Publish();
  EXPECT_FLOAT_EQ(Player().speed, start + 5 * Player().increasingSpeedStep);
  Player().AddAttempts();
  EXPECT_EQ(Player().attempts, 20.0f);
}

TEST_F(BallTest, AStoredSkinOutsideTheListIsIgnored) {
  auto first = std::make_shared<Material>();
  Player().skins = {first};
  // With one skin in the list, 0 is the sole valid id; 1 probes the first index past the end and
  // -1 a negative one.
  for (std::int32_t id : {-1, 1, 7}) Player().ChangeSkin(id);
  EXPECT_EQ(ball_->GetComponent<MeshRenderer>()->material, nullptr);
  Player().ChangeSkin(0);
  EXPECT_EQ(ball_->GetComponent<MeshRenderer>()->material, first);
}

class DeathZoneTest : public BallTest {
 protected:
  void AddDeathZone() {
    GameObject& zone = GetScene().CreateObject("DeathZone");
    // Two units high and centred at y -6, the zone begins at y -5, so the ball is already below 0
    // when it enters, which is the condition for Respawn to move it.
    zone.SetPosition({0, -6, 50});
    auto& volume = zone.AddComponent<Collider>();
    volume.SetSize({100, 2, 200});
    volume.SetTrigger(true);
    zone.AddComponent<DeathZone>();
  }
};

TEST_F(DeathZoneTest, AFallCostsAnAttemptAndPutsTheBallBack) {
  AddDeathZone();
  Count(EventManager::GameOver);
  Player().attempts = 3.0f;
  ball_->SetPosition({10.0f, 2.0f, 30.0f});  // beside the track
  RunFrames(120);
  EXPECT_EQ(Player().attempts, 2.0f);
  EXPECT_NEAR(ball_->Position().x, 0.0f, 0.05f);
  EXPECT_GE(ball_->Position().y, 0.0f);
  EXPECT_EQ(counter_->count, 0);
}

TEST_F(DeathZoneTest, WithNoAttemptLeftTheRunIsOver) {
  AddDeathZone();
  Count(EventManager::GameOver);
  Player().attempts = 0.0f;
  ball_->SetPosition({10.0f, 2.0f, 30.0f});
  RunFrames(120);
  EXPECT_EQ(counter_->count, 1);
  // At 0 the fall publishes GameOver instead of counting down, so attempts stay at 0 and do not
  // turn negative.
  EXPECT_EQ(Player().attempts, 0.0f);
}

}  // namespace
}  // namespace rollway
