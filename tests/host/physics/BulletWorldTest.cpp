/*
 * Drives the physics world through a whole engine, built afresh for each test on a temporary
 * folder, and checks what game code sees: positions, velocities, and the contact and trigger
 * hooks. A test builds its objects through the fixture, sets velocities, forces or places, runs a
 * number of fixed frames and then compares the object's state or the strings a recording component
 * has gathered. Joins, setting changes and removals take effect at the next step, so a frame is
 * run after one before its result is read or the next case begins. The last part plays a longer
 * track twice on two engines and compares the results bit for bit.
 */
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "host/engine/Engine.h"
#include "host/physics/BulletWorld.h"
#include "host/storage/SqlitePreferences.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

// Speeds are in units a second, so a speed divided by 60 is the way covered in one step: 600 is 10
// units a step, 2000 about 33.
constexpr float kStep = 1.0f / 60.0f;

using Events = std::vector<std::string>;

// Notes every report as "<hook> <other object>", and keeps the contacts.
class Recorder : public Component {
 public:
  // Grows in the order the hooks are called, so comparing the whole vector checks order, count and
  // the absence of anything extra at once.
  Events events;
  // Filled in step with events: contacts[i] is the report behind events[i].
  std::vector<Contact> contacts;

  void OnContactBegin(const Contact& c) override { Note("begin", c); }
  void OnContactEnd(const Contact& c) override { Note("end", c); }
  void OnTriggerEnter(const Contact& c) override { Note("enter", c); }
  void OnTriggerExit(const Contact& c) override { Note("exit", c); }

 private:
  void Note(const char* hook, const Contact& c) {
    events.push_back(std::string(hook) + " " + c.Name());
    contacts.push_back(c);
  }
};

// On entering, takes the other object out of play.
class Remover : public Component {
 public:
  // Picks between destroying the other object and only deactivating it. Set it before the first
  // step that can bring an overlap.
  bool destroy = true;

  void OnTriggerEnter(const Contact& c) override {
    if (destroy) {
      SceneGraph().Destroy(*c.object);
    } else {
      c.object->SetActive(false);
    }
  }
};

// Owns a fresh directory on disk for the life of the object and deletes it with its contents at
// the end. Copying is ruled out because two owners would both delete the same folder.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rollway-physics-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in the buffer it is given, so the pattern has to
    // be a writable string, and the path is taken from it only after the call. On failure errno
    // holds the reason.
    if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code does not report failure by throwing, which matters in a
    // destructor: an exception leaving it would end the whole test program.
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Gives each test its own engine and preferences file, along with short ways to build objects and
// advance time. GoogleTest makes a new fixture for every test, so nothing in a scene carries over
// from one test to another; within a test, the cases have to tidy up after themselves.
class BulletWorldTest : public ::testing::Test {
 protected:
  BulletWorldTest() { Relaunch(); }
  ~BulletWorldTest() override { engine_.reset(); }

  void Relaunch() {
    // The old engine goes before the new one is built. With a plain assignment the new engine
    // would be constructed while the old one still had the same preferences file in use.
    engine_.reset();
    engine_ = std::make_unique<Engine>(
        std::make_unique<SqlitePreferences>(folder_.Path() / "prefs.db"),
        std::make_unique<LocalServices>(std::nullopt, LocalServiceOptions{}), 1);
  }

  Scene& GetScene() { return engine_->GetScene(); }
  BulletWorld& Physics() { return engine_->GetPhysics(); }
  // Advances by whole frames of one fixed step, so tests can count steps exactly: Run(60) is one
  // second of simulated time.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(kStep);
  }

  // Makes an object with a collider and no rigid body, so it stays where code puts it. The size is
  // the full edge length about the position: a ground at y = -0.5 with height 1 has its top at y =
  // 0, which is why a resting ball has its centre at 0.5.
  GameObject& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
    GameObject& object = GetScene().CreateObject(name);
    object.SetPosition(position);
    auto& collider = object.AddComponent<Collider>();
    collider.SetSize(size);
    collider.SetTrigger(trigger);
    return object;
  }

  // A ball of radius 0.5 and mass 1, with continuous collision.
  GameObject& Ball(Vector3 position, bool gravity = true) {
    GameObject& object = GetScene().CreateObject("Ball");
    object.SetPosition(position);
    auto& collider = object.AddComponent<Collider>();
    collider.SetShape(ColliderShape::Sphere);
    auto& body = object.AddComponent<RigidBody>();
    // Without gravity a ball in empty space keeps its line and speed, so tests can work out where
    // it is after a given number of steps.
    body.useGravity = gravity;
    body.continuousCollision = true;
    return object;
  }

  // Looks the component up at each call and dereferences it unchecked, so the object must have a
  // rigid body.
  static RigidBody& Body(GameObject& object) { return *object.GetComponent<RigidBody>(); }

  // Declared ahead of engine_ because members are destroyed in reverse order: the folder has to
  // outlive the engine that keeps its preferences file there.
  TempFolder folder_;
  std::unique_ptr<Engine> engine_;
};

// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(BulletWorldTest, FallingSphereRestsOnABoxWithOneContactUntilItLeaves) {
  GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
  auto& groundLog = ground.AddComponent<Recorder>();
  GameObject& ball = Ball({0.0f, 3.0f, 0.0f});
  auto& ballLog = ball.AddComponent<Recorder>();

  // The ball drops 2.5 units, which takes about 0.7 seconds or 43 steps. The rest of the ten
  // seconds shows that lying still brings neither a second begin nor a stray end.
  Run(600);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
  EXPECT_EQ(groundLog.events, Events{"begin Ball"});
  ASSERT_EQ(ballLog.events, Events{"begin Ground"});
  EXPECT_EQ(ballLog.contacts[0].collider, ground.GetComponent<Collider>());
  EXPECT_EQ(ballLog.contacts[0].object, &ground);
  EXPECT_FALSE(ballLog.contacts[0].isTrigger);

  // Thrown up at 6, the ball is about 0.86 higher after 10 steps, clear of the ground. The whole
  // flight lasts 2 * 6 / 9.81, about 1.2 seconds or 73 steps, so the 120 steps that follow are
  // enough for it to land again.
  Body(ball).SetVelocity({0.0f, 6.0f, 0.0f});
  Run(10);
  EXPECT_EQ(ballLog.events, (Events{"begin Ground", "end Ground"}));
  Run(120);
  EXPECT_EQ(ballLog.events, (Events{"begin Ground", "end Ground", "begin Ground"}));
  EXPECT_EQ(groundLog.events, (Events{"begin Ball", "end Ball", "begin Ball"}));
}

TEST_F(BulletWorldTest, ResettingAColliderInPlayChangesWhatItDoesAtTheNextStep) {
  GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
  auto& groundLog = ground.AddComponent<Recorder>();
  auto& collider = *ground.GetComponent<Collider>();
  GameObject& ball = Ball({0.0f, 0.5f, 0.0f});
  Run(60);
  ASSERT_EQ(groundLog.events, Events{"begin Ball"});

  // Neither object moves: the ground is made a trigger and the ball sinks into it.
  collider.SetTrigger(true);
  // One step has to bring both reports: the solid contact ends and the trigger overlap begins, in
  // that order.
  Run(1);
  EXPECT_EQ(groundLog.events, (Events{"begin Ball", "end Ball", "enter Ball"}));
  // Half a second of free fall is about 1.2 units, far more than the 0.5 that takes the centre
  // from its resting height to below the surface.
  Run(30);
  EXPECT_LT(ball.Position().y, 0.0f);
}

// Keeps a ground piece under the ball by moving it ahead, a third of its length at a time.
class Leapfrog : public Component {
 public:
  // Has to be set before the first frame, since OnFrame uses it unchecked.
  GameObject* ball = nullptr;
  float length = 0.0f;

  void OnFrame() override {
    const Vector3 piece = Object().Position();
    const float z = ball->Position().z;
    // Acts once the ball is a third of the length past the centre, and puts the centre a third
    // ahead of the ball. With length 240 and the centre at 80, a ball at 160 moves the centre to
    // 240: the piece then covers 120 to 360, with 40 units left behind the ball.
    if (z >= piece.z + length / 3.0f) Object().SetPosition({piece.x, piece.y, z + length / 3.0f});
  }
};

TEST_F(BulletWorldTest, RollingBallKeepsOneContactWithGroundThatLeapfrogsUnderIt) {
  // The length leaves room for the fastest case. Just short of the jump the ball is 40 units from
  // the front edge, and at 2000 it covers about 33 in a step, so it cannot run off the end before
  // the next frame's check.
  constexpr float kLength = 240.0f;
  for (float speed : {5.0f, 50.0f, 400.0f, 2000.0f}) {
    SCOPED_TRACE(speed);
    GameObject& ground = Box("Ground", {0.0f, -0.5f, kLength / 3.0f}, {7.0f, 1.0f, kLength});
    auto& groundLog = ground.AddComponent<Recorder>();
    GameObject& ball = Ball({0.0f, 0.5f, 0.0f});
    auto& leapfrog = ground.AddComponent<Leapfrog>();
    leapfrog.ball = &ball;
    leapfrog.length = kLength;
    // Lets the ball settle first, so the one expected begin comes from rest and whatever the jumps
    // cause would show up as extra events.
    Run(30);
    Body(ball).SetVelocity({0.0f, 0.0f, speed});
    float lowest = ball.Position().y;
    float highest = lowest;
    for (int frame = 0; frame < 120; ++frame) {
      Run(1);
      lowest = std::min(lowest, ball.Position().y);
      highest = std::max(highest, ball.Position().y);
    }
    // Sliding turns into rolling, which takes up to two sevenths of the speed.
    EXPECT_GT(ball.Position().z, speed);
    // The resting height is 0.5. The extremes are gathered after every frame, so a hop or dip at a
    // jump of the ground fails the test even if the ball is level again at the end.
    EXPECT_GT(lowest, 0.49f);
    EXPECT_LT(highest, 0.51f);
    EXPECT_EQ(groundLog.events, Events{"begin Ball"});
    GetScene().Destroy(ball);
    GetScene().Destroy(ground);
    // Runs a frame after the removals so that the next speed starts without the old ground and
    // ball.
    Run(1);
  }
}

// Checks the velocity after a known number of steps against values worked out by hand, with the
// ball high up in an otherwise empty scene so that no contact can interfere.
TEST_F(BulletWorldTest, ForcesGravityAndDragChangeVelocityAsConfigured) {
  struct Case {
    const char* name;
    float mass;
    bool gravity;
    float drag;
    Vector3 startVelocity;
    std::vector<Vector3> forces;  // added before the first step only
    int steps;
    Vector3 expected;
  };
  // A force changes velocity by force / mass * step. In the first case 6 / 2 = 3, over 1/60
  // second; in the second the forces add to (2, 2, 2) and mass 0.5 doubles that. A force of 60 for
  // one step gives exactly 1, and would give 10 if it lasted all ten steps. Drag keeps the share 1
  // - 0.4 each second, so 10 becomes 6 after 60 steps, where an exponential law would leave about
  // 6.7.
  const Case cases[] = {
      {"force over one step",
       2.0f,
       false,
       0.0f,
       {},
       {{6.0f, 0.0f, -4.0f}},
       1,
       Vector3{3.0f, 0.0f, -2.0f} * kStep},
      {"forces add up",
       0.5f,
       false,
       0.0f,
       {},
       {{1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, -1.0f}},
       1,
       Vector3{4.0f, 4.0f, 4.0f} * kStep},
      {"a force lasts one step",
       1.0f,
       false,
       0.0f,
       {},
       {{0.0f, 0.0f, 60.0f}},
       10,
       Vector3{0.0f, 0.0f, 1.0f}},
      {"gravity", 1.0f, true, 0.0f, {}, {}, 1, Vector3{0.0f, -9.81f, 0.0f} * kStep},
      {"no gravity", 1.0f, false, 0.0f, {}, {}, 30, Vector3{}},
      {"drag takes its share each second",
       1.0f,
       false,
       0.4f,
       {0.0f, 0.0f, 10.0f},
       {},
       60,
       Vector3{0.0f, 0.0f, 6.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ball = Ball({0.0f, 100.0f, 0.0f}, c.gravity);
    RigidBody& body = Body(ball);
    body.mass = c.mass;
    body.drag = c.drag;
    // Mass, drag, velocity and forces are set before the object has seen a single step, so they
    // must be carried into the body when the world first takes it up.
    body.SetVelocity(c.startVelocity);
    for (Vector3 force : c.forces) body.AddForce(force);
    Run(c.steps);
    ExpectNear(body.Velocity(), c.expected, 1e-4f);
    GetScene().Destroy(ball);
    Run(1);
  }
}

// Covers the per-body settings that go beyond plain forces. Each case starts from a ball without
// gravity and changes only the fields it is about, then steps one frame at a time so the greatest
// height along the way is seen too.
TEST_F(BulletWorldTest, ABodysOwnGravityDragAndLimitsHoldInEveryStep) {
  struct Case {
    const char* name;
    std::function<void(RigidBody&)> set;
    Vector3 startVelocity;
    int steps;
    Vector3 expected;  // velocity
    // Cases that give no tolerance or height limit fall back on these defaults; 1e9 is so high
    // that the height check then has no effect.
    float tolerance = 1e-3f;
    float highest = 1e9f;  // the ball's centre never above this
  };
  // What a drag of 12 leaves after one second, about 6e-6. Per-axis drag decays exponentially,
  // unlike the plain drag setting, whose share 1 - 12 would be negative.
  const float e12 = std::exp(-12.0f);
  // The limit of 5 scales (30, 0, 40), whose length is 50, by a tenth to (3, 0, 4). For the
  // ceiling, 3 units above the start allow a speed of sqrt(2 * 9.81 * 3), about 7.67, so 40 is cut
  // to that; gravity over the other 29 steps takes off 4.74 and leaves about 2.93. A start at 5
  // would rise only about 1.27, so it is not cut and just loses one step of gravity.
  const Case cases[] = {
      {"three times the world's gravity",
       [](RigidBody& b) {
         b.useGravity = true;
         b.gravityScale = 3.0f;
       },
       {},
       1,
       Vector3{0.0f, -3.0f * 9.81f, 0.0f} * kStep},
      {"drag along x alone",
       [](RigidBody& b) {
         b.axisDrag = {12.0f, 0.0f, 0.0f};
       },
       {6.0f, 0.0f, 6.0f},
       60,
       {6.0f * e12, 0.0f, 6.0f}},
      {"a speed limit keeps the direction",
       [](RigidBody& b) { b.maxSpeed = 5.0f; },
       {30.0f, 0.0f, 40.0f},
       1,
       {3.0f, 0.0f, 4.0f}},
      {"flung up, it peaks at its ceiling",
       [](RigidBody& b) {
         b.useGravity = true;
         b.riseCeiling = 103.0f;
       },
       {0.0f, 40.0f, 0.0f},
       30,
       {0.0f, std::sqrt(2.0f * 9.81f * 3.0f) - 9.81f * 29.0f * kStep, 0.0f},
       0.1f,
       103.01f},
      {"a ceiling out of reach changes nothing",
       [](RigidBody& b) {
         b.useGravity = true;
         b.riseCeiling = 103.0f;
       },
       {0.0f, 5.0f, 0.0f},
       1,
       {0.0f, 5.0f - 9.81f * kStep, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& ball = Ball({0.0f, 100.0f, 0.0f}, false);
    RigidBody& body = Body(ball);
    // The case's settings come after the fixture's, so a case that needs gravity can switch it
    // back on.
    c.set(body);
    body.SetVelocity(c.startVelocity);
    float highest = ball.Position().y;
    for (int i = 0; i < c.steps; ++i) {
      Run(1);
      highest = std::max(highest, ball.Position().y);
    }
    ExpectNear(body.Velocity(), c.expected, c.tolerance);
    EXPECT_LE(highest, c.highest);
    GetScene().Destroy(ball);
    Run(1);
  }
  // Spin about one axis alone, and none of the usual angular drag.
  GameObject& ball = Ball({0.0f, 100.0f, 0.0f}, false);
  // The general angular drag would slow both axes, so it is set to zero to leave the per-axis
  // value on its own. A sphere has the same inertia about every axis, so the spin about x has to
  // stay at 3 while the spin about z dies away.
  Body(ball).angularDrag = 0.0f;
  Body(ball).axisAngularDrag = {0.0f, 0.0f, 12.0f};
  Body(ball).SetAngularVelocity({3.0f, 0.0f, 3.0f});
  Run(60);
  ExpectNear(Body(ball).AngularVelocity(), {3.0f, 0.0f, 3.0f * e12}, 1e-4f);
}

TEST_F(BulletWorldTest, AngularVelocityIsWrittenAndReadBack) {
  GameObject& ball = Ball({0.0f, 100.0f, 0.0f}, false);
  Body(ball).angularDrag = 0.0f;
  Body(ball).SetAngularVelocity({0.0f, 3.0f, 0.0f});
  Run(5);
  ExpectNear(Body(ball).AngularVelocity(), {0.0f, 3.0f, 0.0f}, 1e-5f);
  // Shows that the spin really turns the object. At 3 radians a second, 5 steps turn it by 0.25,
  // and the y part of the quaternion is sin(0.125), about 0.125. The absolute value is used
  // because a quaternion and its negative are the same rotation.
  EXPECT_GT(std::abs(ball.Rotation().y), 0.1f);
}

// Compares the bounds the physics world holds with those the collider works out for itself, after
// each kind of change. The two come from different sides, so the test needs no hand-made numbers,
// and a change that the world fails to pick up shows as a difference after the next step.
TEST_F(BulletWorldTest, StaticBulletObjectFollowsItsColliderWhenCodeMovesOrScalesIt) {
  struct Case {
    const char* name;
    ColliderShape shape;
    Vector3 scale;
    Vector3 center;
    float turn;  // degrees about an oblique axis
    bool child;  // of a scaled, turned parent
  };
  // The cases mix negative and uneven scales, offset centres and turned parents, since each of
  // these alters how a local centre and size become a place in the world.
  const Case cases[] = {
      {"box", ColliderShape::Box, {1.0f, 1.0f, 1.0f}, {}, 0.0f, false},
      {"scaled, turned, offset box",
       ColliderShape::Box,
       {2.0f, -1.0f, 0.5f},
       {0.5f, 0.0f, 1.0f},
       30.0f,
       false},
      {"sphere takes the largest scale",
       ColliderShape::Sphere,
       {1.0f, -3.0f, 2.0f},
       {0.0f, 1.0f, 0.0f},
       0.0f,
       false},
      {"child of a scaled parent",
       ColliderShape::Box,
       {1.0f, 2.0f, 1.0f},
       {0.0f, 0.5f, 0.0f},
       45.0f,
       true},
      {"centred sphere, child of a scaled parent",
       ColliderShape::Sphere,
       {1.0f, 1.0f, 1.0f},
       {},
       0.0f,
       true},
  };
  const auto expectMatch = [this](const Collider& collider) {
    const std::optional<Bounds> body = Physics().BodyBounds(collider);
    // A failed ASSERT in a lambda only leaves the lambda, so it protects the dereference below
    // while the test itself goes on.
    ASSERT_TRUE(body.has_value());
    const Bounds exact = collider.WorldBounds();
    ExpectNear(body->center, exact.center, 1e-4f);
    ExpectNear(body->extents, exact.extents, 1e-4f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = nullptr;
    if (c.child) {
      parent = &GetScene().CreateObject("Parent");
      parent->SetLocalScale({2.0f, 1.0f, 3.0f});
      parent->SetRotation(Quaternion::AngleAxis(20.0f, {0.0f, 1.0f, 0.0f}));
    }
    GameObject& object = GetScene().CreateObject("Piece", parent);
    if (parent != nullptr) object.SetLocalPosition({1.0f, 0.5f, -2.0f});
    object.SetLocalScale(c.scale);
    object.SetRotation(Quaternion::AngleAxis(c.turn, {1.0f, 1.0f, 0.0f}));
    auto& collider = object.AddComponent<Collider>();
    collider.SetShape(c.shape);
    collider.SetSize({1.0f, 2.0f, 3.0f});
    collider.SetCenter(c.center);
    Run(1);
    expectMatch(collider);

    // With a parent, it is the parent that is moved. The child's own local values stay as they
    // were, so the world has to notice a change that comes from further up.
    GameObject& moved = parent != nullptr ? *parent : object;
    moved.SetPosition({3.0f, 1.0f, 40.0f});
    moved.RotateLocal({0.0f, 0.0f, 1.0f}, 25.0f);
    moved.SetLocalScale(moved.LocalScale() * 1.5f);
    Run(1);
    expectMatch(collider);
    // A turn alone, of the object and then of its parent, which moves a child with it.
    object.RotateLocal({0.0f, 1.0f, 1.0f}, 40.0f);
    Run(1);
    expectMatch(collider);
    if (parent != nullptr) {
      parent->RotateLocal({0.0f, 1.0f, 0.0f}, 50.0f);
      Run(1);
      expectMatch(collider);
    }

    // The collider alone changes, one setting a step: nothing of its object moves.
    const std::function<void()> changes[] = {
        [&] {
          collider.SetSize({2.0f, 0.5f, 1.0f});
        },
        [&] { collider.SetRadius(0.75f); },
        [&] {
          collider.SetCenter({0.25f, -0.5f, 0.0f});
        },
        [&] { collider.SetKeepsWorldAxes(true); },
    };
    // A step after each single change shows that the setting alone is enough to refresh the body.
    // Settings pile up: the world-axes switch is last and stays on for the resizes below.
    for (const auto& change : changes) {
      change();
      Run(1);
      expectMatch(collider);
    }
    // A setting and the place change in the same step, then the place alone: the body takes
    // the new shape at once and keeps it.
    const std::function<void()> resizes[] = {
        [&] {
          collider.SetSize({1.5f, 1.0f, 0.5f});
        },
        [&] { collider.SetRadius(0.4f); },
        [&] {
          collider.SetCenter({-0.5f, 0.25f, 0.5f});
        },
    };
    for (const auto& resize : resizes) {
      resize();
      moved.SetPosition(moved.Position() + Vector3{0.0f, 0.0f, 2.0f});
      Run(1);
      expectMatch(collider);
      moved.SetPosition(moved.Position() + Vector3{1.0f, 0.0f, 0.0f});
      Run(1);
      expectMatch(collider);
    }
    // Removing the parent takes the child with it, so one call clears either kind of case.
    GetScene().Destroy(parent != nullptr ? *parent : object);
    Run(1);
  }
}

TEST_F(BulletWorldTest, ABodyThatCodeOnlySlidesKeepsTheTurnItHasNow) {
  // A slide alone reuses the body's basis: it must be the object's turn as it is now, also after
  // a turn of the parent alone and after physics turned the body while it was dynamic.
  enum class Was : std::uint8_t { Static, Kinematic, Dynamic };
  for (const Was was : {Was::Static, Was::Kinematic, Was::Dynamic}) {
    SCOPED_TRACE(static_cast<int>(was));
    GameObject& parent = GetScene().CreateObject("Frame");
    GameObject& piece = GetScene().CreateObject("Piece", &parent);
    piece.SetLocalPosition({0.0f, 5.0f, 0.0f});
    auto& collider = piece.AddComponent<Collider>();
    collider.SetSize({1.0f, 0.5f, 3.0f});
    collider.SetCenter({0.25f, 0.0f, 0.5f});
    // A static piece is one with no rigid body at all; the other two kinds differ in isKinematic.
    // Gravity is off so that the dynamic piece only spins.
    if (was != Was::Static) {
      auto& body = piece.AddComponent<RigidBody>();
      body.isKinematic = was == Was::Kinematic;
      body.useGravity = false;
    }
    const auto expectMatch = [&] {
      const std::optional<Bounds> body = Physics().BodyBounds(collider);
      ASSERT_TRUE(body.has_value());
      ExpectNear(body->center, collider.WorldBounds().center, 1e-4f);
      ExpectNear(body->extents, collider.WorldBounds().extents, 1e-4f);
    };
    Run(1);
    // Three steps of spin leave the object with a turn that came from physics and not from code.
    // Made kinematic afterwards, the piece needs a step for the change to take hold before code
    // starts sliding it.
    if (was == Was::Dynamic) {
      Body(piece).SetAngularVelocity({1.0f, 2.0f, 0.5f});
      Run(3);
      Body(piece).isKinematic = true;
      Run(1);
      expectMatch();
    }
    // Moves by a fixed offset in world space and leaves the rotation alone, which is the case in
    // which an out-of-date basis would show in the bounds.
    const auto slide = [&] {
      piece.SetPosition(piece.Position() + Vector3{0.5f, 0.0f, 1.0f});
      Run(1);
      expectMatch();
    };
    piece.RotateLocal({1.0f, 1.0f, 0.0f}, 35.0f);
    // The first slide shares its step with the turn just made, the second comes alone and has to
    // keep that turn.
    slide();
    slide();
    // Turning the parent swings the piece about it and changes its world rotation without touching
    // its local one. The slide that follows must start from this new turn.
    parent.RotateLocal({0.0f, 0.0f, 1.0f}, 20.0f);
    Run(1);
    expectMatch();
    slide();
    GetScene().Destroy(parent);
    Run(1);
  }
}

TEST_F(BulletWorldTest, DynamicBodyWithOffsetCenterRestsAndWritesBackItsObject) {
  Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
  GameObject& crate = GetScene().CreateObject("Crate");
  crate.SetPosition({0.0f, 2.0f, 0.0f});
  crate.SetLocalScale({2.0f, 0.5f, 2.0f});
  auto& collider = crate.AddComponent<Collider>();
  // The offset is scaled with the object: 1 * 0.5 puts the box centre 0.5 above the object. At
  // rest that centre is half the height, 0.25, above the ground, so the object ends at 0.25 - 0.5
  // = -0.25, lower than the surface its box lies on.
  collider.SetCenter({0.0f, 1.0f, 0.0f});
  crate.AddComponent<RigidBody>();
  Run(240);
  // The box is 0.5 high and sits on y = 0; its center is 0.5 above the object.
  ExpectNear(crate.Position(), {0.0f, -0.25f, 0.0f}, 0.02f);
  const std::optional<Bounds> body = Physics().BodyBounds(collider);
  ASSERT_TRUE(body.has_value());
  ExpectNear(body->center, collider.WorldBounds().center, 1e-4f);
}

TEST_F(BulletWorldTest, TeleportedBodyLandsWhereCodePutItWithoutCrossingOnTheWay) {
  auto& gateLog =
      Box("Gate", {0.0f, 0.0f, 20.0f}, {4.0f, 4.0f, 0.1f}, true).AddComponent<Recorder>();
  GameObject& ball = Ball({0.0f, 0.0f, 0.0f}, false);
  Body(ball).SetVelocity({0.0f, 0.0f, 5.0f});
  Run(10);
  // The ball is still before the gate at z = 20, and the straight line to the new place runs
  // through it. A place set by code on a dynamic body is a jump, so the gate must hear nothing,
  // while the velocity carries on from the new place: 5 / 60 further along z after one step.
  ball.SetPosition({1.0f, 2.0f, 40.0f});
  Run(1);
  ExpectNear(ball.Position(), {1.0f, 2.0f, 40.0f + 5.0f * kStep}, 1e-4f);
  ExpectNear(Body(ball).Velocity(), {0.0f, 0.0f, 5.0f}, 1e-4f);
  Run(10);
  EXPECT_TRUE(gateLog.events.empty());
}

TEST_F(BulletWorldTest, MovingABodyThroughASurfaceEndsTheContactAtOnce) {
  // Overlapping triggers far away fill the broadphase with pairs, which it culls only a few at
  // a time: a stale pair must not keep the contact alive.
  for (int i = 0; i < 20; ++i)
    Box("Crowd", {100.0f, 0.0f, 0.1f * float(i)}, {3.0f, 3.0f, 3.0f}, true);
  // The contact has to end whichever side is moved, the dynamic ball or the ground that has no
  // rigid body.
  for (bool moveBall : {true, false}) {
    SCOPED_TRACE(moveBall ? "ball put below" : "ground put above");
    GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    GameObject& ball = Ball({0.0f, 0.5f, 0.0f}, false);
    auto& log = ball.AddComponent<Recorder>();
    Run(10);
    ASSERT_EQ(log.events, Events{"begin Ground"});
    if (moveBall) {
      ball.SetPosition({0.0f, -5.0f, 0.0f});
    } else {
      ground.SetPosition({0.0f, 5.0f, 0.0f});
    }
    // A single step must be enough; a contact that lingered even one step longer would leave the
    // end missing here.
    Run(1);
    EXPECT_EQ(log.events, (Events{"begin Ground", "end Ground"}));
    GetScene().Destroy(ground);
    GetScene().Destroy(ball);
    Run(1);
  }
}

TEST_F(BulletWorldTest, ReportsEndsBeforeBeginsWithinAStep) {
  GameObject& first = Box("First", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
  GameObject& second = Box("Second", {0.0f, -0.5f, 50.0f}, {10.0f, 1.0f, 10.0f});
  GameObject& ball = Ball({0.0f, 0.5f, 0.0f});
  auto& log = ball.AddComponent<Recorder>();
  Run(30);
  // Both grounds trade places before the next step, so the old contact ends and the new one begins
  // in the same step. The expected list fixes their order.
  first.SetPosition({0.0f, -0.5f, 50.0f});
  second.SetPosition({0.0f, -0.5f, 0.0f});
  Run(30);
  EXPECT_EQ(log.events, (Events{"begin First", "end First", "begin Second"}));
}

// Takes the ball out of play in five ways and checks that the ground gets no end report, that the
// body is really gone, and that coming back counts as a new contact. The ground serves all the
// cases, so its log is cleared between them.
TEST_F(BulletWorldTest, BodyLeavingPlayReportsNothingMoreAndReturnsAsNew) {
  enum class Leave { Destroy, Deactivate, DeactivateParent, DisableCollider, DisableBody };
  struct Case {
    const char* name;
    Leave how;
  };
  const Case cases[] = {{"destroyed", Leave::Destroy},
                        {"deactivated", Leave::Deactivate},
                        {"parent deactivated", Leave::DeactivateParent},
                        {"collider disabled", Leave::DisableCollider},
                        {"rigid body disabled", Leave::DisableBody}};
  GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
  auto& groundLog = ground.AddComponent<Recorder>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = GetScene().CreateObject("Holder");
    GameObject& ball = Ball({0.0f, 0.5f, 0.0f});
    ball.SetParent(&holder);
    auto& ballLog = ball.AddComponent<Recorder>();
    Run(30);
    ASSERT_EQ(groundLog.events, Events{"begin Ball"});
    const std::size_t count = Physics().BodyCount();

    // Applies or undoes the way of leaving that the case names. Destroying cannot be undone, so
    // for that case it is only called with false.
    const auto set = [&](bool inPlay) {
      switch (c.how) {
        case Leave::Destroy:
          GetScene().Destroy(ball);
          break;
        case Leave::Deactivate:
          ball.SetActive(inPlay);
          break;
        case Leave::DeactivateParent:
          holder.SetActive(inPlay);
          break;
        case Leave::DisableCollider:
          ball.GetComponent<Collider>()->SetEnabled(inPlay);
          break;
        case Leave::DisableBody:
          Body(ball).SetEnabled(inPlay);
          break;
      }
    };
    set(false);
    Run(30);
    // The body is removed outright, also when only the rigid body is disabled: the collider does
    // not stay behind as a fixed one, or the count would be unchanged.
    EXPECT_EQ(Physics().BodyCount(), count - 1);
    EXPECT_EQ(groundLog.events, Events{"begin Ball"});
    // A destroyed ball has been freed by now, so its log and collider may only be read in the
    // other cases.
    if (c.how != Leave::Destroy) {
      EXPECT_EQ(ballLog.events, Events{"begin Ground"});
      EXPECT_FALSE(Physics().BodyBounds(*ball.GetComponent<Collider>()).has_value());
      set(true);
      Run(30);
      // Two begins with no end between them: leaving play dropped the contact in silence, and the
      // return makes a fresh one.
      EXPECT_EQ(ballLog.events, (Events{"begin Ground", "begin Ground"}));
      EXPECT_EQ(groundLog.events, (Events{"begin Ball", "begin Ball"}));
    }
    GetScene().Destroy(holder);
    Run(1);
    groundLog.events.clear();
  }
}

// Between two steps of one frame, with no end of frame to free anything: the step after the
// change already goes without the body, and the one after the way back has it again.
TEST_F(BulletWorldTest, BodyLeavesAndReturnsAtTheVeryNextStep) {
  // Lives outside the loop because the case that moves the block under it holds it by reference.
  GameObject& inactive = GetScene().CreateObject("Inactive");
  inactive.SetActive(false);
  struct Case {
    const char* name;
    std::function<void(GameObject&, GameObject&)> leave;
    // Left null where there is no way back, which skips the second half of the check.
    std::function<void(GameObject&, GameObject&)> back;
  };
  const Case cases[] = {
      {"destroyed", [](GameObject& o, GameObject&) { o.GetScene().Destroy(o); }, nullptr},
      {"parent destroyed", [](GameObject&, GameObject& p) { p.GetScene().Destroy(p); }, nullptr},
      {"deactivated", [](GameObject& o, GameObject&) { o.SetActive(false); },
       [](GameObject& o, GameObject&) { o.SetActive(true); }},
      {"parent deactivated", [](GameObject&, GameObject& p) { p.SetActive(false); },
       [](GameObject&, GameObject& p) { p.SetActive(true); }},
      {"moved under an inactive object",
       [&](GameObject& o, GameObject&) { o.SetParent(&inactive); },
       [](GameObject& o, GameObject& p) { o.SetParent(&p); }},
      {"collider disabled",
       [](GameObject& o, GameObject&) { o.GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject& o, GameObject&) { o.GetComponent<Collider>()->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& holder = GetScene().CreateObject("Holder");
    GameObject& block = Box("Block", {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    block.SetParent(&holder);
    const Collider& collider = *block.GetComponent<Collider>();
    Run(2);
    const std::size_t count = Physics().BodyCount();
    ASSERT_TRUE(Physics().BodyBounds(collider).has_value());
    c.leave(block, holder);
    // Steps the world directly instead of running a frame. The objects are therefore still in
    // memory, and the collider of a destroyed one can be asked for its bounds right after.
    Physics().Step(kStep);
    EXPECT_EQ(Physics().BodyCount(), count - 1);
    EXPECT_FALSE(Physics().BodyBounds(collider).has_value());
    if (c.back) {
      c.back(block, holder);
      Physics().Step(kStep);
      EXPECT_EQ(Physics().BodyCount(), count);
      EXPECT_TRUE(Physics().BodyBounds(collider).has_value());
    }
    // When the case has already destroyed the holder, this is a second call on the same object
    // before any frame has freed it. In the other cases that leave the block under the holder, it
    // goes along.
    GetScene().Destroy(holder);
    Run(1);
  }
}

// Bodies come from colliders wherever they join: an object made long before, the object made
// last, and objects made as others are freed.
TEST_F(BulletWorldTest, AColliderJoiningAnyObjectHasItsBodyAtTheNextStep) {
  // Has no collider yet, so the first count below covers only the other two objects.
  GameObject& older = GetScene().CreateObject("Older");
  older.SetPosition({5.0f, 0.0f, 0.0f});
  GameObject& middle = Box("Middle", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  GameObject& newest = Box("Newest", {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  Run(1);
  ASSERT_EQ(Physics().BodyCount(), 2u);
  const auto hasBody = [this](const Collider& collider) {
    return Physics().BodyBounds(collider).has_value();
  };

  const Collider& late = older.AddComponent<Collider>();
  Run(1);
  EXPECT_TRUE(hasBody(late));
  // A second collider on an object that already has one gets a body of its own: two bodies at the
  // start, one for the older object and one for this make four.
  const Collider& second = newest.AddComponent<Collider>();
  Run(1);
  EXPECT_TRUE(hasBody(second));
  EXPECT_EQ(Physics().BodyCount(), 4u);

  // The new box is made while the destroyed one still waits to be freed. One body goes and one
  // comes, so the count stays at four, and the colliders that joined earlier must keep theirs.
  GetScene().Destroy(middle);
  const Collider& spawned =
      *Box("Spawned", {0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}).GetComponent<Collider>();
  Run(2);
  EXPECT_TRUE(hasBody(spawned));
  EXPECT_TRUE(hasBody(late));
  EXPECT_TRUE(hasBody(second));
  EXPECT_EQ(Physics().BodyCount(), 4u);
  const Collider& afterFree = older.AddComponent<Collider>();
  Run(1);
  EXPECT_TRUE(hasBody(afterFree));
  EXPECT_EQ(Physics().BodyCount(), 5u);
}

TEST_F(BulletWorldTest, HookTakingTheBallOutOfPlaySilencesTheRestOfTheStep) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    GameObject& first = Box("First", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 0.1f}, true);
    // Added before the recorder on the same object, so it hears of the ball first. The recorder
    // next to it must then stay silent, as well as the one on the second gate.
    first.AddComponent<Remover>().destroy = destroy;
    auto& firstLog = first.AddComponent<Recorder>();
    GameObject& second = Box("Second", {0.0f, 0.0f, 12.0f}, {4.0f, 4.0f, 0.1f}, true);
    auto& secondLog = second.AddComponent<Recorder>();
    // Both gates lie within the ball's next step. Made before the ball, the first gate leads
    // the step's reports, and its remover runs before anything else hears of the ball.
    GameObject& ball = Ball({0.0f, 0.0f, 5.5f}, false);
    // 600 is 10 units a step, so the first step would take the ball from 5.5 to 15.5, past both
    // gates at 10 and 12.
    Body(ball).SetVelocity({0.0f, 0.0f, 600.0f});
    Run(5);
    EXPECT_TRUE(firstLog.events.empty());
    EXPECT_TRUE(secondLog.events.empty());
    if (!destroy) {
      ball.SetActive(true);
      Run(5);  // a new body, at rest where the old one stopped, past both gates
      EXPECT_TRUE(secondLog.events.empty());
      GetScene().Destroy(ball);
    }
    GetScene().Destroy(first);
    GetScene().Destroy(second);
    Run(1);
  }
}

// A body that code moves has its whole way between two places looked at, not only the places
// themselves. The two passes show which pairs report: a solid mover is noticed by the trigger
// alone, a trigger mover by the fixed solid too.
TEST_F(BulletWorldTest, KinematicBodyMeetsStaticTriggersAndAsATriggerStaticSolidsToo) {
  for (bool moverIsTrigger : {false, true}) {
    SCOPED_TRACE(moverIsTrigger ? "trigger" : "solid");
    GameObject& trigger = Box("Trigger", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.1f}, true);
    auto& triggerLog = trigger.AddComponent<Recorder>();
    GameObject& solid = Box("Solid", {0.0f, 0.0f, 9.0f}, {2.0f, 2.0f, 1.0f});
    auto& solidLog = solid.AddComponent<Recorder>();
    GameObject& mover = Box("Mover", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, moverIsTrigger);
    mover.AddComponent<RigidBody>().isKinematic = true;
    auto& moverLog = mover.AddComponent<Recorder>();
    // 3 units a step: the thin trigger is only ever crossed, the solid overlapped once.
    for (int i = 0; i < 6; ++i) {
      // At 3 the mover reaches from 2.5 to 3.5 and at 6 from 5.5 to 6.5, so it never rests on the
      // trigger at 5 and can only be found on the way between. At 9 it lies on the solid, and by
      // 12 it has left it. Setting the place of a kinematic body is a sweep here, unlike the jump
      // of a dynamic one.
      mover.SetPosition({0.0f, 0.0f, 3.0f * float(i)});
      Run(1);
    }
    EXPECT_EQ(triggerLog.events, (Events{"enter Mover", "exit Mover"}));
    if (moverIsTrigger) {
      EXPECT_EQ(solidLog.events, (Events{"enter Mover", "exit Mover"}));
      EXPECT_EQ(moverLog.events,
                (Events{"enter Trigger", "exit Trigger", "enter Solid", "exit Solid"}));
    } else {
      EXPECT_TRUE(solidLog.events.empty());
      EXPECT_EQ(moverLog.events, (Events{"enter Trigger", "exit Trigger"}));
    }
    for (GameObject* o : {&trigger, &solid, &mover}) GetScene().Destroy(*o);
    Run(1);
  }
}

TEST_F(BulletWorldTest, RestingOverlapsHoldUntilCodeMovesEitherSide) {
  // A star on the track and a pass volume over it: still bodies that overlap from the start.
  GameObject& ground = Box("Ground", {0.0f, -0.5f, 0.0f}, {6.0f, 1.0f, 40.0f});
  // Spans y from -0.3 to 0.7, so it dips into the track, whose top is at 0, and lies inside the
  // pass volume, which spans -0.5 to 2.5.
  GameObject& star = Box("Star", {0.0f, 0.2f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);
  auto& starLog = star.AddComponent<Recorder>();
  GameObject& pass = Box("Pass", {0.0f, 1.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, true);
  auto& passLog = pass.AddComponent<Recorder>();
  // The clean-up zone slides along the track, resting on it all the way.
  GameObject& zone = Box("Zone", {0.0f, 0.0f, -15.0f}, {10.0f, 10.0f, 1.0f}, true);
  zone.AddComponent<RigidBody>().isKinematic = true;
  auto& zoneLog = zone.AddComponent<Recorder>();

  // Thirty steps with nothing moving must give one enter for each overlap: no repeats, and no exit
  // because the bodies are at rest.
  Run(30);
  EXPECT_EQ(starLog.events, (Events{"enter Ground", "enter Pass"}));
  EXPECT_EQ(passLog.events, (Events{"enter Ground", "enter Star"}));
  // Moves a tenth of a unit at a time, from -15 to -14.1, so the zone overlaps the track
  // throughout and stays well short of the star and the pass volume.
  for (int i = 0; i < 10; ++i) {
    zone.SetPosition({0.0f, 0.0f, -15.0f + 0.1f * float(i)});
    Run(1);
  }
  EXPECT_EQ(zoneLog.events, (Events{"enter Ground"}));

  star.SetPosition({0.0f, 0.2f, 10.0f});  // out of the pass volume, still on the track
  Run(30);
  EXPECT_EQ(starLog.events, (Events{"enter Ground", "enter Pass", "exit Pass"}));
  ground.SetPosition({0.0f, -10.0f, 0.0f});  // the track moves away from under both
  Run(1);
  EXPECT_EQ(starLog.events, (Events{"enter Ground", "enter Pass", "exit Pass", "exit Ground"}));
  EXPECT_EQ(passLog.events, (Events{"enter Ground", "enter Star", "exit Star", "exit Ground"}));
  star.SetPosition({0.0f, 0.5f, 0.0f});  // and back into the pass volume
  Run(30);
  EXPECT_EQ(passLog.events.back(), "enter Star");
}

// Fires balls at a thin wall over a range of speeds. Even the slowest moves 0.08 in a step, close
// to the wall's thickness, and the fastest over 300 times that thickness. The ball has to be
// stopped on the near side and the wall told exactly once.
TEST_F(BulletWorldTest, FastBallNeverTunnelsThroughAThinSolidBox) {
  auto& wallLog = Box("Wall", {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.1f}).AddComponent<Recorder>();
  // A fixed seed makes the same starts on every run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (float speed : {5.0f, 30.0f, 120.0f, 500.0f, 1000.0f, 2000.0f}) {
    SCOPED_TRACE(speed);
    for (int run = 0; run < 25; ++run) {
      const float travel = speed * kStep;
      // Starts two to three steps before the wall, the fraction being random so that the hit falls
      // at a different point within the step each time. At 2000 a step is about 33, which puts the
      // start between -67 and -101.
      const float start = -0.6f - travel * (2.0f + unit(rng));
      GameObject& ball = Ball({unit(rng) - 0.5f, unit(rng) - 0.5f, start}, false);
      Body(ball).SetVelocity({0.0f, 0.0f, speed});
      float furthest = start;
      for (int frame = 0; frame < 12; ++frame) {
        Run(1);
        // Checked every frame, because a ball that got through and was pushed back would look fine
        // at the end.
        furthest = std::max(furthest, ball.Position().z);
      }
      EXPECT_LT(furthest, 0.0f) << "run " << run;
      EXPECT_EQ(wallLog.events, Events{"begin Ball"}) << "run " << run;
      GetScene().Destroy(ball);
      Run(1);
      wallLog.events.clear();
    }
  }
}

// Sends balls through a row of thin triggers; at 2000 a single step crosses about nine of them.
// Every gate must report one enter and one exit, and the ball must hear the same pairs.
TEST_F(BulletWorldTest, FastBallReportsEveryThinTriggerItCrossesOnce) {
  constexpr int kGates = 20;
  constexpr float kFirst = 10.0f;
  constexpr float kSpacing = 3.7f;
  std::vector<Recorder*> gates;
  for (int i = 0; i < kGates; ++i) {
    GameObject& gate = Box("Gate " + std::to_string(i), {0.0f, 0.0f, kFirst + kSpacing * float(i)},
                           {4.0f, 4.0f, 0.1f}, true);
    gates.push_back(&gate.AddComponent<Recorder>());
  }
  const float end = kFirst + kSpacing * kGates;
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (float speed : {5.0f, 40.0f, 150.0f, 600.0f, 2000.0f}) {
    SCOPED_TRACE(speed);
    for (int run = 0; run < 12; ++run) {
      const float travel = speed * kStep;
      GameObject& ball =
          Ball({2.4f * (unit(rng) - 0.5f), 2.4f * (unit(rng) - 0.5f), -1.0f - travel * unit(rng)},
               false);
      auto& ballLog = ball.AddComponent<Recorder>();
      Body(ball).SetVelocity({0.0f, 0.0f, speed});
      // Cutting to a whole number and adding 3 gives more than two steps beyond end + 2. The start
      // is at most one step behind -1, so the ball ends past end + 1, as the next line demands: at
      // 600 that is int(86 / 10) + 3 = 11 steps, or 110 units.
      Run(int((end + 2.0f) / travel) + 3);
      ASSERT_GT(ball.Position().z, end + 1.0f);
      Events expected;
      // Puts each gate's enter at an even place and its exit right after it, which the index
      // arithmetic below relies on.
      for (int i = 0; i < kGates; ++i) {
        EXPECT_EQ(gates[i]->events, (Events{"enter Ball", "exit Ball"})) << "run " << run;
        gates[i]->events.clear();
        expected.push_back("enter Gate " + std::to_string(i));
        expected.push_back("exit Gate " + std::to_string(i));
      }
      // Each gate's enter comes before its exit.
      const auto at = [&](const std::string& e) {
        // A missing event gives the length of the log, so a lost enter fails the comparison below
        // instead of being passed over.
        return std::ranges::find(ballLog.events, e) - ballLog.events.begin();
      };
      for (int i = 0; i < kGates; ++i) {
        EXPECT_LT(at(expected[2 * i]), at(expected[2 * i + 1])) << "run " << run;
      }
      // With every enter found before its exit, an equal length rules out extra reports. The order
      // between different gates is left open.
      EXPECT_EQ(ballLog.events.size(), expected.size());
      GetScene().Destroy(ball);
      Run(1);
    }
  }
}

TEST_F(BulletWorldTest, SweptBallReportsATriggerByAHairAndNoneItMissesByAHair) {
  // The gate's edge lies beside the ball's way across it within one step: at x = 0.5 + gap
  // from the ball's centre line, so a negative gap overlaps the ball's side.
  struct Case {
    float gap;
    bool crossed;
  };
  for (const Case c :
       {Case{-0.02f, true}, Case{-0.002f, true}, Case{0.002f, false}, Case{0.02f, false}}) {
    SCOPED_TRACE(c.gap);
    // The gate is 5 wide, so with its centre at 3 + gap its near edge is at 0.5 + gap, while the
    // ball's side runs along x = 0.5. A gap of 0.002 must count as a miss, which leaves no room
    // for a sweep with a wider shape than the ball.
    GameObject& gate = Box("Gate", {2.5f + 0.5f + c.gap, 0.0f, 10.0f}, {5.0f, 4.0f, 0.1f}, true);
    auto& gateLog = gate.AddComponent<Recorder>();
    GameObject& ball = Ball({0.0f, 0.0f, 5.0f}, false);
    Body(ball).SetVelocity({0.0f, 0.0f, 600.0f});  // 10 units a step
    // The first step goes from 5 to 15, over the gate at 10; the later ones give the exit time to
    // be reported.
    Run(3);
    ASSERT_GT(ball.Position().z, 20.0f);
    EXPECT_EQ(gateLog.events, c.crossed ? (Events{"enter Ball", "exit Ball"}) : Events{});
    GetScene().Destroy(gate);
    GetScene().Destroy(ball);
    Run(1);
  }
}

TEST_F(BulletWorldTest, SweptTriggerMeetsABallThatPhysicsMovesInTheSameStep) {
  // The zone jumps over the ball's place while the ball flies across the zone's way: only
  // where the ball is at the step's end does it lie on the zone's way.
  GameObject& zone = Box("Zone", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, true);
  zone.AddComponent<RigidBody>().isKinematic = true;
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& ball = Ball({-3.0f, 0.0f, 10.0f}, false);
  auto& ballLog = ball.AddComponent<Recorder>();
  Run(1);
  Body(ball).SetVelocity({180.0f, 0.0f, 0.0f});  // 3 units a step, onto the zone's way
  // The zone jumps from 0 to 20 while the ball goes from x = -3 to x = 0 at z = 10. Tested against
  // the ball's old place the way is clear, against its new one it is not.
  zone.SetPosition({0.0f, 0.0f, 20.0f});
  Run(1);
  // The second jump starts beyond the ball, which has itself flown on to x = 3, so this step
  // brings the exit and no second enter.
  zone.SetPosition({0.0f, 0.0f, 40.0f});
  Run(1);
  EXPECT_EQ(zoneLog.events, (Events{"enter Ball", "exit Ball"}));
  EXPECT_EQ(ballLog.events, (Events{"enter Zone", "exit Zone"}));
}

TEST_F(BulletWorldTest, SweepsFindTriggersAndMoversAsTheyAreAtEachStep) {
  // Each crossing below lies within one step, so only the sweep can find it: it looks among
  // the bodies that are triggers and movers at that step, not when it last looked.
  GameObject& gate = Box("Gate", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 0.1f});
  auto& gateLog = gate.AddComponent<Recorder>();
  GameObject& ball = Ball({0.0f, 0.0f, 5.0f}, false);
  auto& ballLog = ball.AddComponent<Recorder>();
  Run(1);
  gate.GetComponent<Collider>()->SetTrigger(true);  // a solid a step ago
  Body(ball).SetVelocity({0.0f, 0.0f, 600.0f});     // 10 units a step
  Run(2);
  EXPECT_EQ(gateLog.events, (Events{"enter Ball", "exit Ball"}));

  // A trigger that left is not looked at again; one that came is.
  GetScene().Destroy(gate);
  Run(1);
  const float z = ball.Position().z;
  // Fifteen units ahead of a ball that covers 10 a step: the first step falls short of it, the
  // second passes over it and the third leaves time for the exit.
  GameObject& next = Box("Next", {0.0f, 0.0f, z + 15.0f}, {4.0f, 4.0f, 0.1f}, true);
  Run(3);
  // This gate has no recorder, so the ball's log is the only record of the crossing.
  EXPECT_EQ(next.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(ballLog.events, (Events{"enter Gate", "exit Gate", "enter Next", "exit Next"}));

  // A trigger that code moves from far off onto the way is found where it now is.
  GameObject& moved = Box("Moved", {50.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.1f}, true);
  // Gives the trigger a body in its far-off place first, so the move that follows changes a body
  // the world already knows.
  Run(1);
  moved.SetPosition({0.0f, 0.0f, ball.Position().z + 15.0f});
  Run(3);
  EXPECT_EQ(ballLog.events, (Events{"enter Gate", "exit Gate", "enter Next", "exit Next",
                                    "enter Moved", "exit Moved"}));

  // A fixed trigger given a kinematic body is a mover: its jump over the ball is swept.
  Body(ball).SetVelocity({});
  Run(1);
  const Vector3 at = ball.Position();
  GameObject& zone = Box("Zone", at - Vector3{0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 1.0f}, true);
  // Takes the zone up as a fixed trigger before it gets its rigid body. It is centred 5 units from
  // the ball, so the two do not overlap yet.
  Run(1);
  zone.AddComponent<RigidBody>().isKinematic = true;
  Run(1);
  zone.SetPosition(at + Vector3{0.0f, 0.0f, 5.0f});
  Run(2);
  EXPECT_EQ(ballLog.events, (Events{"enter Gate", "exit Gate", "enter Next", "exit Next",
                                    "enter Moved", "exit Moved", "enter Zone", "exit Zone"}));
}

// Drives a ball along a walled track: forward force, steering pushes, jumps, and a respawn.
class Driver : public Component {
 public:
  // The input depends on this count and the ball's own state alone, with no clock or random
  // source, so two runs are driven alike.
  int step = 0;

  void OnPhysicsStep() override {
    ++step;
    RigidBody& body = *Object().GetComponent<RigidBody>();
    body.AddForce({0.0f, 0.0f, 12.0f + 0.02f * float(step)});
    // Pushes at steps 30, 120, 210 and so on, to the right and left in turn: 30 % 180 is below 90
    // and gives +60, 120 is not and gives -60. On a mass of 1 for one step that is a change of 1
    // unit a second.
    if (step % 90 == 30) body.AddForce({step % 180 < 90 ? 60.0f : -60.0f, 0.0f, 0.0f});
    // 360 for one step is 6 units a second upwards. It comes at steps 75, 225 and so on, whether
    // or not the ball is on the ground.
    if (step % 150 == 75) body.AddForce({0.0f, 360.0f, 0.0f});
    // A jump back by 30 units with the speed cleared, so that code setting a place in the middle
    // of a run is part of what is compared.
    if (step == 500) {
      Object().SetPosition({0.0f, 0.5f, Object().Position().z - 30.0f});
      body.SetVelocity({});
    }
  }
};

// Removes itself when the ball takes it.
class Star : public Component {
 public:
  void OnTriggerEnter(const Contact& c) override {
    // The name check keeps the star in place when something else is reported: its underside is at
    // y = 0, level with the top of the ground.
    if (c.Name() == "Ball") SceneGraph().Destroy(Object());
  }
};

// What one run leaves to compare. The bits hold seven words a frame, three for the position and
// four for the rotation, kept as raw bits because comparing floats would take 0 and -0 for equal.
struct Trace {
  std::vector<std::uint32_t> bits;
  Events events;
};

// Loads the track into the given engine, plays 900 frames and returns the ball's path and reports.
// It takes the engine as a parameter and makes everything else itself, so two calls differ only in
// the engine and the state of the heap.
Trace RunTrack(Engine& engine) {
  Trace trace;
  GameObject* ballObject = nullptr;
  engine.LoadScene([&](Scene& scene) {
    const auto box = [&](const std::string& name, Vector3 at, Vector3 size, bool trigger) {
      GameObject& o = scene.CreateObject(name);
      o.SetPosition(at);
      auto& collider = o.AddComponent<Collider>();
      collider.SetSize(size);
      collider.SetTrigger(trigger);
      return &o;
    };
    box("Ground", {0.0f, -0.5f, 400.0f}, {7.0f, 1.0f, 900.0f}, false);
    box("Left Wall", {-3.7f, 0.3f, 400.0f}, {0.4f, 0.6f, 900.0f}, false);
    box("Right Wall", {3.7f, 0.3f, 400.0f}, {0.4f, 0.6f, 900.0f}, false);
    for (int i = 0; i < 20; ++i) {
      // Goes through -2, 0 and 2 in turn, as i % 3 - 1 is -1, 0 or 1.
      const float lane = float(i % 3 - 1) * 2.0f;
      box("Block " + std::to_string(i), {lane, 0.5f, 30.0f + 25.0f * float(i)}, {1.0f, 1.0f, 1.0f},
          false);
      box("Star " + std::to_string(i), {0.0f, 0.5f, 5.0f + 12.0f * float(i)}, {3.0f, 1.0f, 0.6f},
          true)
          ->AddComponent<Star>();
    }
    GameObject& ball = scene.CreateObject("Ball");
    ball.SetPosition({0.0f, 0.5f, 0.0f});
    auto& collider = ball.AddComponent<Collider>();
    collider.SetShape(ColliderShape::Sphere);
    collider.SetFriction(0.6f);
    auto& body = ball.AddComponent<RigidBody>();
    body.drag = 0.4f;
    body.continuousCollision = true;
    ball.AddComponent<Driver>();
    // Carries the ball out of the loading callback, since the recorder is added and the ball
    // followed after the scene is loaded.
    ballObject = &ball;
  });
  auto& log = ballObject->AddComponent<Recorder>();
  for (int frame = 0; frame < 900; ++frame) {
    engine.RunFrame(kStep);
    const Vector3 p = ballObject->Position();
    const Quaternion q = ballObject->Rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
      trace.bits.push_back(std::bit_cast<std::uint32_t>(v));
    }
  }
  trace.events = log.events;
  int stars = 0;
  // Counts what is left in the scene, so that objects removed by a hook during the run are part of
  // the comparison too.
  for (const auto& object : engine.GetScene().Objects()) {
    if (object->Name().starts_with("Star")) ++stars;
  }
  trace.events.push_back("stars left: " + std::to_string(stars));
  return trace;
}

TEST_F(BulletWorldTest, SameSceneRunsBitIdenticallyTwice) {
  const Trace first = RunTrack(*engine_);
  // Shift the heap so that the second run's objects land at other addresses.
  std::vector<std::unique_ptr<char[]>> ballast;
  // Blocks of 37 to 11063 bytes, held until the test ends so that the second engine cannot be
  // given their memory. Any order that depends on addresses would then be likely to come out
  // differently.
  for (int i = 1; i < 300; ++i) ballast.push_back(std::make_unique<char[]>(std::size_t(i) * 37));
  Relaunch();
  const Trace second = RunTrack(*engine_);
  // Makes sure that the run had real activity, as two empty logs would be equal as well.
  EXPECT_GT(first.events.size(), 10u);
  EXPECT_EQ(first.events, second.events);
  ASSERT_EQ(first.bits.size(), second.bits.size());
  const auto difference = std::ranges::mismatch(first.bits, second.bits).in1;
  // Seven words make a frame, so dividing the position of the first difference by seven gives its
  // frame: word 20 belongs to frame 2, counted from 0.
  EXPECT_TRUE(difference == first.bits.end())
      << "first difference in frame " << (difference - first.bits.begin()) / 7;
}

}  // namespace
}  // namespace rollway
