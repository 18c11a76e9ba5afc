/*
 * Loads a small world far out along z, asks the scene to shift its origin back by 1800, and checks
 * what has moved once the frame ends. The fixture builds the scene and lets the ball settle and
 * roll. Each test then makes its request and runs frames, since a request alone moves nothing.
 * Object positions are compared with the physics bodies' bounds, so the two cannot drift apart
 * unnoticed.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/physics/BulletWorld.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// Notes the ball's contact reports and keeps a world position of its own.
class Watcher : public Component {
 public:
  std::vector<std::string> events;
  Vector3 remembered{0.0f, 0.0f, 500.0f};

  void OnContactBegin(const Contact& c) override { events.push_back("begin " + c.Name()); }
  void OnContactEnd(const Contact& c) override { events.push_back("end " + c.Name()); }
  // Adds the shift to the stored position, so 500 becomes -1300 after kBack.
  void OnOriginShift(Vector3 delta) override { remembered += delta; }
};

// Moves its object once, in its frame hook: after that frame's physics steps.
class MoveInFrame : public Component {
 public:
  std::optional<Vector3> to;

  void OnFrame() override {
    // The exchange empties `to` as it is read, so later frames leave the object alone.
    if (to) Object().SetPosition(*std::exchange(to, std::nullopt));
  }
};

// A ball rolling on a ground box far along z, a block held by a bare container, and a template.
class OriginShiftTest : public testing::SceneFixture {
 protected:
  static constexpr Vector3 kBack{0.0f, 0.0f, -1800.0f};

  void SetUp() override {
    GetEngine().LoadScene([&](Scene& scene) {
      ball_ = &scene.CreateObject("Ball");
      ball_->SetPosition({0.0f, 0.5f, 1900.0f});
      auto& sphere = ball_->AddComponent<Collider>();
      sphere.SetShape(ColliderShape::Sphere);
      sphere.SetRadius(0.5f);
      // Without friction the ball keeps its speed, which the first test compares before and after
      // thirty frames.
      sphere.SetFriction(0.0f);
      ball_->AddComponent<RigidBody>();
      watcher_ = &ball_->AddComponent<Watcher>();
      ground_ = &scene.CreateObject("Ground");
      ground_->SetPosition({0.0f, -0.5f, 1950.0f});
      ground_->AddComponent<Collider>().SetSize({7.0f, 1.0f, 200.0f});
      mover_ = &ground_->AddComponent<MoveInFrame>();
      GameObject& lane = scene.CreateObject("Lane");
      block_ = &scene.CreateObject("Block", &lane);
      block_->SetPosition({2.0f, 0.5f, 1920.0f});
      block_->AddComponent<Collider>().SetSize({1.0f, 1.0f, 1.0f});
      template_ = &scene.CreateTemplate("Piece");
      template_->SetPosition({0.0f, 0.0f, 3.0f});
    });
    GetClock().SetTimeScale(1.0f);
    RunFrames(30);  // settled on the ground
    ball_->GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, 6.0f});
    RunFrames(2);
    // Drops the reports from landing, so any event seen later comes from the test itself.
    watcher_->events.clear();
  }

  // Reads the centre from the physics world, not from the object. The object needs a Collider with
  // a body, as both results are dereferenced.
  Vector3 BodyCentre(const GameObject& object) {
    return GetEngine().GetPhysics().BodyBounds(*object.GetComponent<Collider>())->center;
  }

  GameObject* ball_ = nullptr;
  GameObject* ground_ = nullptr;
  GameObject* block_ = nullptr;
  GameObject* template_ = nullptr;
  Watcher* watcher_ = nullptr;
  MoveInFrame* mover_ = nullptr;
};

TEST_F(OriginShiftTest, TheWorldMovesAsOneAndPlaysOn) {
  const float z = ball_->Position().z;
  const Vector3 velocity = ball_->GetComponent<RigidBody>()->Velocity();
  GetScene().ShiftOrigin(kBack);
  EXPECT_EQ(ball_->Position().z, z) << "nothing moves before the frame's end";
  RunFrames(1);
  // One frame's travel: at a speed of 6 that is 0.1, so the ball ends near z + 0.1 - 1800. It is
  // stepped as well as shifted in that frame.
  const float step = velocity.z / 60.0f;
  EXPECT_NEAR(ball_->Position().z, z + step + kBack.z, 1e-3f);
  EXPECT_EQ(ground_->Position().z, 1950.0f + kBack.z);
  EXPECT_EQ(block_->Position().z, 1920.0f + kBack.z);
  // The block goes from 1920 to 120 while its parent stays at 0, so its local place changes by the
  // same amount. Shifting both would carry the block to -1680.
  EXPECT_EQ(block_->Parent()->Position().z, 0.0f) << "a bare container stays; what it holds moves";
  EXPECT_EQ(block_->LocalPosition().z, 1920.0f + kBack.z);
  EXPECT_EQ(template_->Position().z, 3.0f) << "templates keep their stored places";
  EXPECT_EQ(watcher_->remembered.z, 500.0f + kBack.z);
  EXPECT_EQ(BodyCentre(*ground_).z, ground_->Position().z);
  EXPECT_EQ(BodyCentre(*block_).z, block_->Position().z);

  RunFrames(30);
  EXPECT_EQ(watcher_->events, std::vector<std::string>{}) << "the contact with the ground holds";
  EXPECT_NEAR(ball_->GetComponent<RigidBody>()->Velocity().z, velocity.z, 1e-3f);
  EXPECT_NEAR(ball_->Position().y, 0.5f, 1e-3f);
}

TEST_F(OriginShiftTest, WhatCodeMovesInTheFrameOfTheShiftEndsWhereCodePutItShifted) {
  // As the track piece does when the ball has gone a third of the way along it.
  mover_->to = Vector3{0.0f, -0.5f, 2000.0f};
  GetScene().ShiftOrigin(kBack);
  RunFrames(1);
  EXPECT_EQ(ground_->Position().z, 2000.0f + kBack.z);
  // The move came after the first frame's physics steps, so the body is compared only after
  // another frame, at 2000 - 1800 = 200.
  RunFrames(1);
  EXPECT_EQ(BodyCentre(*ground_).z, 2000.0f + kBack.z);
}

TEST_F(OriginShiftTest, AReloadInTheSameFrameBuildsTheWorldAfresh) {
  GetScene().ShiftOrigin(kBack);
  GetScene().RequestReload();
  RunFrames(1);
  ASSERT_NE(GetScene().Find("Ground"), nullptr);
  // The reloaded ground stands where SetUp puts it; a shift applied to it would give 150.
  EXPECT_EQ(GetScene().Find("Ground")->Position().z, 1950.0f);
  // A second frame would show a shift request that had outlived the reload.
  RunFrames(1);
  EXPECT_EQ(GetScene().Find("Ground")->Position().z, 1950.0f) << "the request went with the reload";
}

}  // namespace
}  // namespace rollway
