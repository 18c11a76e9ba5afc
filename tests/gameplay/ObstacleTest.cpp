/*
 * Checks what an obstacle does on a hit, on a pass and when the stored skin changes. Contacts are
 * mostly handed to the obstacle directly, which leaves out collision detection; one test lets the
 * ball fly through the pass volume for real. A hit with attempts left costs one and hides the
 * obstacle under the track, while a hit without any publishes GameOver and leaves the hiding to
 * Resume.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/Transformation.h"
#include "platform/Collider.h"
#include "platform/MeshFilter.h"
#include "platform/RigidBody.h"
#include "scene/Ball.h"
#include "support/EventCounter.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class ObstacleTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene([&](Scene& scene) {
      ball_ = &BuildBall(scene);
      ball_->SetPosition({0, 0.5f, 0});
      obstacle_ = MakeObstacle(scene, "Obstacle Block", {1.5f, 0.4f, 120});
      second_ = MakeObstacle(scene, "Obstacle Other", {0, 0.4f, 200});
      counter_ = &scene.CreateObject("Counter").AddComponent<testing::EventCounter>();
    });
    RunFrames(1);
  }

  static Obstacle* MakeObstacle(Scene& scene, const char* name, Vector3 at) {
    GameObject& object = scene.CreateObject(name);
    object.SetPosition(at);
    object.AddComponent<Collider>().SetSize({1, 2, 1});
    auto& pass = object.AddComponent<Collider>();
    // The solid box is what the ball hits; this wider, thin trigger notices it going by on either
    // side.
    pass.SetTrigger(true);
    pass.SetSize({10, 8, 0.5f});
    object.AddComponent<MeshFilter>();
    return &object.AddComponent<Obstacle>();
  }

  Contact BallContact() const { return Contact{ball_->GetComponent<Collider>(), ball_, false}; }
  PlayerManager& Player() { return *ball_->GetComponent<PlayerManager>(); }

  GameObject* ball_ = nullptr;
  Obstacle* obstacle_ = nullptr;
  Obstacle* second_ = nullptr;
  testing::EventCounter* counter_ = nullptr;
};

TEST_F(ObstacleTest, AHitTakesAnAttemptAndDropsTheObstacleBelowTheTrack) {
  counter_->Listen(EventManager::GameOver);
  Player().attempts = 3.0f;
  obstacle_->OnContactBegin(BallContact());
  EXPECT_EQ(Player().attempts, 2.0f);
  // Here h is the 2 units of the solid box, not the 8 of the pass volume: -1 - 2 = -3, while x and
  // z stay.
  EXPECT_EQ(obstacle_->Object().Position(), (Vector3{1.5f, -3.0f, 120.0f})) << "y = -1 - h";
  EXPECT_EQ(counter_->count, 0);
}

TEST_F(ObstacleTest, FloatAttemptsAndTheLastHitEndTheRun) {
  counter_->Listen(EventManager::GameOver);
  Player().attempts = 0.5f;
  obstacle_->OnContactBegin(BallContact());
  EXPECT_EQ(Player().attempts, -0.5f) << "0.5 is above 0, so the hit is taken";
  EXPECT_EQ(counter_->count, 0);
  // At -0.5 no attempt is left. The second obstacle takes this hit because the first is already
  // under the track.
  second_->OnContactBegin(BallContact());
  EXPECT_EQ(counter_->count, 1);
  EXPECT_EQ(second_->Object().Position().y, 0.4f) << "the run ends; it stays until Resume";
}

TEST_F(ObstacleTest, TheObstacleThatEndedTheRunHidesOnEveryLaterResume) {
  GameObject& object = second_->Object();
  auto& motion = object.AddComponent<Transformation>();
  Player().attempts = 0.0f;
  second_->OnContactBegin(BallContact());
  EventManager::Resume.Publish();
  EXPECT_EQ(object.Position(), (Vector3{0.0f, -3.0f, 200.0f}));
  EXPECT_FALSE(motion.Enabled());
  // Both effects are undone by hand, so the second Resume shows whether the obstacle still reacts.
  motion.SetEnabled(true);
  object.SetPosition({0, 5, 200});
  EventManager::Resume.Publish();
  EXPECT_EQ(object.Position().y, -3.0f);
  EXPECT_FALSE(motion.Enabled());
  EXPECT_EQ(obstacle_->Object().Position().y, 0.4f) << "other obstacles are untouched";
}

TEST_F(ObstacleTest, OnlyThePlayerCounts) {
  counter_->Listen(EventManager::GameOver);
  counter_->Listen(EventManager::ObstaclePassed);
  GameObject& other = GetScene().CreateObject("Rock");
  // With 0 attempts a counted hit would publish GameOver at once, so a final count of 0 rules out
  // both the hit and the pass.
  Player().attempts = 0.0f;
  obstacle_->OnContactBegin(Contact{nullptr, &other, false});
  obstacle_->OnTriggerExit(Contact{nullptr, &other, false});
  EXPECT_EQ(counter_->count, 0);
}

TEST_F(ObstacleTest, APassIsAnnouncedOnceWhenTheBallRollsThrough) {
  counter_->Listen(EventManager::ObstaclePassed);
  GetClock().SetTimeScale(1.0f);
  // The ball flies beside the solid block, through the pass volume, in the real world.
  ball_->SetPosition({-3.0f, 2.0f, 118.0f});
  // The solid block spans x 1 to 2, well clear of the ball at -3. Without drag, 20 units per
  // second for a third of a second covers about 6.7 units, from z 118 past the volume's far side
  // at 120.25.
  ball_->GetComponent<RigidBody>()->SetVelocity({0, 0, 20});
  RunFrames(20);
  EXPECT_TRUE(obstacle_->IsPassed());
  EXPECT_EQ(counter_->count, 1);
  obstacle_->OnTriggerExit(BallContact());
  EXPECT_EQ(counter_->count, 1) << "once in its life";
}

TEST_F(ObstacleTest, TheStoredSkinIsShownAndAnOutOfRangeOneIgnored) {
  auto a = std::make_shared<Mesh>(), b = std::make_shared<Mesh>(), c = std::make_shared<Mesh>();
  obstacle_->meshes = {a, b, c};
  MeshFilter& filter = *obstacle_->Object().GetComponent<MeshFilter>();
  struct Case {
    std::int32_t stored;
    MeshPtr shown;
  };
  // Order matters: 1 shows b, and the bad ids 4, 3 and -1 must leave it there; 3 is the first
  // index past the end. The final 2 shows that a valid id still works after them.
  for (const Case& k : {Case{1, b}, Case{4, b}, Case{3, b}, Case{-1, b}, Case{2, c}}) {
    GetPrefs().SetInt("skin_obstacle", k.stored);
    EventManager::ObstacleSkinChanged.Publish();
    EXPECT_EQ(filter.mesh, k.shown) << k.stored;
  }
}

}  // namespace
}  // namespace rollway
