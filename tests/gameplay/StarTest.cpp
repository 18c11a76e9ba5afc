/*
 * Tests a star that the ball collects and that obstacles remove, partly through real physics
 * contacts and partly by handing OnTriggerEnter a contact made by hand. SetUp() puts a resting
 * ball at z 0 and the star at z 10, with a counter listening for StarTaken. Contact with the ball
 * raises that event and starts a flight that moves and shrinks the star; contact with an obstacle
 * destroys it without the event. Restart() replaces the whole scene, so the three pointers must be
 * read afresh after it.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "gameplay/Star.h"
#include "platform/Collider.h"
#include "platform/RigidBody.h"
#include "scene/Ball.h"
#include "support/EventCounter.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class StarTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    GetEngine().LoadScene([&](Scene& scene) {
      ball_ = &BuildBall(scene);
      // Without gravity the ball keeps its height and flies straight at the star, with no ground
      // needed in the scene.
      ball_->GetComponent<RigidBody>()->useGravity = false;
      ball_->SetPosition({0, 0.5f, 0});
      GameObject& star = scene.CreateObject("Star");
      star.SetPosition({0, 0.8f, 10});
      star.SetLocalScale({2, 2, 2});
      auto& volume = star.AddComponent<Collider>();
      volume.SetShape(ColliderShape::Sphere);
      volume.SetTrigger(true);
      star_ = &star.AddComponent<Star>();
      taken_ = &scene.CreateObject("Taken").AddComponent<testing::EventCounter>();
      taken_->Listen(EventManager::StarTaken);
    });
    GetClock().SetTimeScale(1.0f);
  }
  // A fresh scene with a fresh star.
  void Restart() {
    Relaunch();
    SetUp();
  }
  Contact Other(GameObject& object, bool trigger = false) {
    return Contact{object.GetComponent<Collider>(), &object, trigger};
  }

  GameObject* ball_ = nullptr;
  Star* star_ = nullptr;
  testing::EventCounter* taken_ = nullptr;
};

TEST_F(StarTest, TheBallTakesItOnceInTheRealWorld) {
  ball_->GetComponent<RigidBody>()->SetVelocity({0, 0, 30});
  RunFrames(30);
  EXPECT_TRUE(star_->IsTaken());
  EXPECT_EQ(taken_->count, 1);
  // A second contact on a star already taken must not raise the event again.
  star_->OnTriggerEnter(Other(*ball_));
  EXPECT_EQ(taken_->count, 1);
}

// Moving and shrinking run on separate timers, so each case lets a different one finish first.
// With moveTime 0.5, 0.1 s covers a fifth of the way from z 10 to 0, giving z 8; with scaleTime
// 0.2 the same frame halves the scale from 2 to 1.
TEST_F(StarTest, FliesToTheBallWhileShrinkingThenGoes) {
  struct Case {
    float scaleTime, moveTime;
  };
  for (const Case& c : {Case{0.2f, 0.5f}, Case{0.5f, 0.2f}}) {
    SCOPED_TRACE(c.scaleTime);
    Restart();
    star_->scaleTime = c.scaleTime;
    star_->moveTime = c.moveTime;
    GameObject& star = star_->Object();
    star.SetPosition({3, 3, 3});  // carried away by some motion: the flight starts from home
    star_->OnTriggerEnter(Other(*ball_));
    // The ball is the flight's target, so it has to stand still for the expected z to hold.
    ball_->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
    RunFrames(1, 0.1f);
    EXPECT_NEAR(star.Position().z, 10.0f - 10.0f * 0.1f / c.moveTime, 0.05f);
    EXPECT_NEAR(star.LocalScale().x, 2.0f * (1.0f - 0.1f / c.scaleTime), 1e-4f);
    RunFrames(1, 0.1f);
    RunFrames(1, 0.1f);
    const float shortest = std::min(c.scaleTime, c.moveTime);
    const float longest = std::max(c.scaleTime, c.moveTime);
    if (c.moveTime == shortest) {
      EXPECT_NEAR(star.Position().z, ball_->Position().z, 1e-3f) << "rides on the ball";
    }
    if (c.scaleTime == shortest) {
      EXPECT_EQ(star.LocalScale(), Vector3::Zero()) << "invisible, still flying";
    }
    // Three frames have run by now. For a longest time of 0.5 this adds 5 - 4 = 1, reaching 0.4 s;
    // the two frames after it reach 0.6 s, past the end.
    RunFrames(static_cast<int>(longest / 0.1f) - 4, 0.1f);
    EXPECT_FALSE(star.IsDestroyed()) << "still in flight";
    RunFrames(2, 0.1f);
    EXPECT_EQ(GetScene().Find("Star"), nullptr) << "gone once both have had their time";
  }
}

// The name has to contain "Obstacle" in that exact case, and the contact must not come from a
// trigger volume. The hand-made contacts carry no collider, so name and flag alone decide.
TEST_F(StarTest, OnlyTheSolidBodyOfAnObstacleTakesItAway) {
  struct Case {
    const char* name;
    bool trigger;
    bool destroys;
  };
  const Case cases[] = {
      {"Obstacle Block", false, true},
      {"Big Obstacle", false, true},
      {"Obstacle Block", true, false},  // its pass volume
      {"obstacle block", false, false},
  };
  for (const Case& c : cases) {
    GameObject& other = GetScene().CreateObject(c.name);
    star_->OnTriggerEnter(Contact{nullptr, &other, c.trigger});
    EXPECT_EQ(star_->Object().IsDestroyed(), c.destroys) << c.name << " " << c.trigger;
    // A destroyed star can't serve the next case.
    if (c.destroys) Restart();
  }
  EXPECT_EQ(taken_->count, 0);
}

TEST_F(StarTest, AnObstacleSweepingIntoTheStarInTheWorldRemovesIt) {
  GameObject& block = GetScene().CreateObject("Obstacle Slider");
  block.SetPosition({-5, 0.8f, 10});
  block.AddComponent<Collider>();
  // The block first spends two frames well to the side, so the contact comes from its move into
  // the star and not from being created there.
  RunFrames(2);
  block.SetPosition({0, 0.8f, 10});
  RunFrames(2);
  EXPECT_EQ(GetScene().Find("Star"), nullptr);
  EXPECT_EQ(taken_->count, 0);
}

// The flight runs on scaled time: with the scale at 0, thirty frames must leave the position
// exactly equal and the star alive.
TEST_F(StarTest, PausedTheFlightFreezes) {
  star_->OnTriggerEnter(Other(*ball_));
  RunFrames(1, 0.05f);
  const Vector3 at = star_->Object().Position();
  GetClock().SetTimeScale(0.0f);
  RunFrames(30);
  EXPECT_EQ(star_->Object().Position(), at);
  EXPECT_FALSE(star_->Object().IsDestroyed());
}

}  // namespace
}  // namespace rollway
