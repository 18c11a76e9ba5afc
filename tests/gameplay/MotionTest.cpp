/*
 * Checks two movers: Transformation, which swings position and scale between two ends, and
 * Rotation, which turns an object by a fixed angle per frame. Make loads a scene with one object,
 * lets the caller configure the component during loading, and returns it ready to run. Frames get
 * explicit lengths, so positions and times can be worked out by hand. The swing follows scaled
 * time and stops when paused; the spin counts frames and does not.
 */
#include <gtest/gtest.h>

#include "gameplay/Rotation.h"
#include "gameplay/Transformation.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class MotionTest : public testing::SceneFixture {
 protected:
  // The default position (9, 9, 9) lies on none of the paths used here, so a position that was
  // never written can be told from one set to zero.
  template <class T>
  T& Make(const std::function<void(T&)>& configure, Vector3 localPosition = {9, 9, 9}) {
    T* component = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& object = scene.CreateObject("Mover");
      object.SetLocalPosition(localPosition);
      component = &object.AddComponent<T>();
      configure(*component);
    });
    GetClock().SetTimeScale(1.0f);
    return *component;
  }
};

TEST_F(MotionTest, SwingsToTheEndAndBack) {
  auto& t = Make<Transformation>([](Transformation& c) {
    c.time = 1.0f;
    c.endPos = {2, 0, 0};  // one end non-zero is enough
  });
  GameObject& o = t.Object();
  // A frame writes its position before adding its time: frame 1 writes 0, frame 2 writes 1 at 0.5
  // s, frame 3 writes 2 at 1 s, and then the way back begins.
  const float xs[] = {0.0f, 1.0f, 2.0f, 1.0f, 0.0f, 1.0f};  // frames of 0.5 s
  for (float x : xs) {
    RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(o.LocalPosition().x, x);
  }
}

TEST_F(MotionTest, ZeroEndsLeaveTheirPartAlone) {
  struct Case {
    const char* what;
    Vector3 start, end, scaleStart, scaleEnd;
    bool movesPosition, movesScale;
  };
  const Case cases[] = {
      {"scale only", {}, {}, {1, 1, 1}, {1.5f, 1.5f, 1.5f}, false, true},
      {"position only", {0, 0, 0}, {0, 3, 0}, {}, {}, true, false},
      {"both zero: nothing written", {}, {}, {}, {}, false, false},
      {"below the tolerance counts as zero", {0.000001f, 0, 0}, {}, {}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    auto& t = Make<Transformation>([&](Transformation& m) {
      m.time = 1.0f;
      m.startPos = c.start;
      m.endPos = c.end;
      m.scaleStart = c.scaleStart;
      m.scaleEnd = c.scaleEnd;
    });
    // Two frames are needed: the first writes the start scale of 1, which equals the untouched
    // scale, and the second writes 1.15 at 0.3 s.
    RunFrames(2, 0.3f);
    const GameObject& o = t.Object();
    EXPECT_EQ(o.LocalPosition() != Vector3(9, 9, 9), c.movesPosition);
    EXPECT_EQ(o.LocalScale() != Vector3(1, 1, 1), c.movesScale);
    RunFrames(4, 0.3f);
    // Six frames make 1.8 s. The clock reaches 1.2, restarts from 0 at the turn and ends near 0.6.
    EXPECT_LT(t.TimePassed(), 1.0f) << "turns happen all the same";
  }
}

TEST_F(MotionTest, ATurnDropsTheOvershootAndStartsFromThePreviousEnd) {
  auto& t = Make<Transformation>([](Transformation& c) {
    c.time = 1.0f;
    c.startPos = {0, 0, 0};
    c.endPos = {4, 0, 0};
  });
  RunFrames(1, 0.9f);  // writes 0, then 0.9 s in
  RunFrames(1, 0.9f);  // writes 3.6, then 1.8 s in: overshot
  RunFrames(1, 0.1f);  // the turn: the new leg starts at 4, time past 1 s is dropped
  EXPECT_FLOAT_EQ(t.Object().LocalPosition().x, 4.0f);
  // Carrying the extra 0.8 s over would give 0.9 here, and an x of 0.8 instead of 4.
  EXPECT_FLOAT_EQ(t.TimePassed(), 0.1f);
}

TEST_F(MotionTest, PausedTheSwingStandsStillButTheSpinGoesOn) {
  auto& t = Make<Transformation>([](Transformation& c) {
    c.time = 1.0f;
    c.endPos = {2, 0, 0};
  });
  auto& spin = t.Object().AddComponent<Rotation>();
  spin.speed = 10.0f;
  RunFrames(1, 0.5f);
  GetClock().SetTimeScale(0.0f);
  RunFrames(9, 0.5f);
  EXPECT_FLOAT_EQ(t.TimePassed(), 0.5f);
  // Ten degrees a frame about the own up axis, not scaled by the frame time.
  const Vector3 turned = t.Object().LocalRotation().Rotate({1, 0, 0});
  const float expected = 100.0f * 3.14159265f / 180.0f;  // ten frames so far
  EXPECT_NEAR(turned.x, std::cos(expected), 1e-4f);
}

TEST_F(MotionTest, ASpinTakesANewSpeedOnTheNextFrame) {
  auto& spin = Make<Rotation>([](Rotation& r) { r.speed = 10.0f; });
  // Turned frame by frame as a spin worked out anew each frame would be, to the bit.
  Quaternion want = spin.Object().LocalRotation();
  const auto frames = [&](int count, float speed) {
    RunFrames(count, 0.1f);
    // One multiplication per frame, in this order: a single turn by the summed 22 degrees could
    // round differently and fail the exact comparison below.
    for (int i = 0; i < count; ++i) want = want * Quaternion::AngleAxis(speed, Vector3::Up());
  };
  frames(3, 10.0f);
  spin.speed = -4.0f;
  frames(2, -4.0f);
  spin.speed = 0.0f;
  frames(1, 0.0f);
  const Quaternion got = spin.Object().LocalRotation();
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
  EXPECT_EQ(got.w, want.w);
}

TEST_F(MotionTest, RandomSideTurnsTheNegativeWayAtOrBelowOneHalf) {
  GetEngine().LoadScene([](Scene&) {});
  int negative = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    GetEngine().GetRandom().Seed(seed);
    // A second generator with the same seed foretells the engine's first draw, the one that picks
    // the side.
    const float draw = Random(seed).Value();
    // Created during play, so the creation hook draws inside AddComponent: configure first.
    GameObject& object = GetScene().CreateObject("Spinner");
    Rotation configured;
    configured.speed = 5.0f;
    configured.randomSide = true;
    auto& r = object.AddComponent<Rotation>(configured);
    EXPECT_EQ(r.speed, draw > 0.5f ? 5.0f : -5.0f);
    negative += r.speed < 0.0f;
  }
  EXPECT_GT(negative, 30);
  EXPECT_LT(negative, 70);
}

}  // namespace
}  // namespace rollway
