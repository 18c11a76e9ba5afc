/*
 * Checks how BackgroundColor picks colours from its palette and blends the camera's background
 * towards them. Load builds a camera with a coral background, and the tests follow the changes
 * through the log, since a new target is logged before the background shows it. Frame times are
 * binary fractions, so blend steps such as 0.25 come out exact and colours can be compared with
 * EXPECT_EQ. During the first second of game time a target is shown at once; from exactly one
 * second on it is blended in.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/MathUtil.h"
#include "platform/TextForm.h"
#include "presentation/BackgroundColor.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

constexpr Color kTeal{0.1f, 0.6f, 0.6f, 1.0f};
constexpr Color kPurple{0.4f, 0.2f, 0.5f, 1.0f};
constexpr Color kCoral{1.0f, 0.45f, 0.4f, 1.0f};
// Differs from kTeal by about 0.000001 in blue, which ApproximatelyEqual treats as the same
// colour.
constexpr Color kNearlyTeal{0.1f, 0.6f, 0.600001f, 1.0f};

class BackgroundColorTest : public testing::SceneFixture {
 protected:
  void Load(std::vector<Color> colors, float changeTime, float smoothTime) {
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& object = scene.CreateObject("Main Camera");
      camera_ = &object.AddComponent<Camera>();
      camera_->backgroundColor = kCoral;
      auto& background = object.AddComponent<BackgroundColor>();
      background.colors = std::move(colors);
      background.changeTime = changeTime;
      background.smoothTime = smoothTime;
    });
  }

  // Runs frames until the number of colour changes logged reaches `count`.
  void RunUntilChanges(std::size_t count, float dt) {
    // Counts every line in the log, so nothing else may be logged meanwhile. The guard ends the
    // loop after 1000 frames if no change comes, but ASSERT_LT returns only from this helper, not
    // from the calling test.
    for (int guard = 0; LogLines().size() < count; ++guard) {
      ASSERT_LT(guard, 1000) << "no colour change";
      RunFrames(1, dt);
    }
  }

  Color Background() const { return camera_->backgroundColor; }

  Camera* camera_ = nullptr;
};

TEST_F(BackgroundColorTest, EveryTargetDiffersFromTheColourShown) {
  const std::vector<std::vector<Color>> palettes = {
      {kTeal, kPurple},
      {kTeal, kNearlyTeal, kPurple},  // a difference below the tolerance is the same colour
  };
  for (const auto& palette : palettes) {
    Relaunch();
    ClearLog();
    Load(palette, 1.0f, 0.5f);
    Color shown = Background();
    for (int change = 0; change < 20; ++change) {
      RunUntilChanges(LogLines().size() + 1, 0.25f);
      const std::string line = LogLines().back();
      // The chosen target is read back from the log line. Either teal counts as kTeal, as the
      // later comparisons use the tolerance.
      const bool isTeal = line == "Background color changed. New Color: " + ToText(kTeal) ||
                          line == "Background color changed. New Color: " + ToText(kNearlyTeal);
      const Color target = isTeal ? kTeal : kPurple;
      if (change > 0) {
        EXPECT_FALSE(ApproximatelyEqual(target, shown)) << line;
      }
      RunFrames(3, 0.25f);  // the 0.5 s blend completes before the next change
      shown = Background();
      EXPECT_TRUE(ApproximatelyEqual(shown, target));
    }
  }
}

TEST_F(BackgroundColorTest, BlendsInQuartersAndStartsTheNextFromTheColourReached) {
  Load({kTeal, kPurple}, 3.0f, 2.0f);
  RunUntilChanges(1, 0.5f);
  RunFrames(4, 0.5f);
  const Color first = Background();
  RunUntilChanges(2, 0.5f);
  const Color second = ApproximatelyEqual(first, kTeal) ? kPurple : kTeal;
  // Each frame adds 0.5 s of the 2 s blend, a quarter at a time, starting with the frame after the
  // change is logged.
  for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
    RunFrames(1, 0.5f);
    EXPECT_EQ(Background(), Lerp(first, second, t)) << "t " << t;
  }
  RunUntilChanges(3, 0.5f);
  RunFrames(1, 0.5f);
  // The blend starts from the computed end of the last one, because Lerp at 1 may differ from
  // second in the last bit.
  EXPECT_EQ(Background(), Lerp(Lerp(first, second, 1.0f), first, 0.25f));
}

TEST_F(BackgroundColorTest, TheFirstSecondSnapsAndExactlyOneSecondAlreadyBlends) {
  // Changes at 0.25 s and 0.75 s of game time: the second lands just before the frame at 1 s.
  Load({kTeal, kPurple}, 0.5f, 1.0f);
  RunFrames(3, 0.25f);  // up to 0.75 s: the background shows the first target at once
  const Color first = Background();
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_EQ(LogLines().front(), "Background color changed. New Color: " + ToText(first));
  const Color second = ApproximatelyEqual(first, kTeal) ? kPurple : kTeal;
  RunFrames(1, 0.25f);  // exactly 1 s since the load
  EXPECT_EQ(Background(), Lerp(first, second, 0.25f));
}

TEST_F(BackgroundColorTest, NoBlendWithoutASmoothTime) {
  for (float smoothTime : {0.0f, -1.0f}) {
    Relaunch();
    Load({kTeal, kPurple}, 1.0f, smoothTime);
    RunFrames(3, 0.25f);
    const Color atOneSecond = Background();
    // Another 10 s bring further changes, yet without a smooth time none of them reaches the
    // background after the first second.
    RunFrames(40, 0.25f);
    EXPECT_EQ(Background(), atOneSecond) << "smooth time " << smoothTime;
  }
}

TEST_F(BackgroundColorTest, APaletteWithoutTwoDistinctColoursStillChanges) {
  for (const auto& palette : {std::vector<Color>{kTeal}, std::vector<Color>{kTeal, kNearlyTeal}}) {
    Relaunch();
    ClearLog();
    Load(palette, 0.5f, 0.25f);
    RunFrames(20, 0.25f);
    // Twenty frames make 5 s; with a change every 0.5 s, the first at 0.25 s and the last at 4.75
    // s, that is ten.
    EXPECT_EQ(LogLines().size(), 10u);
    EXPECT_TRUE(ApproximatelyEqual(Background(), kTeal));
  }
}

}  // namespace
}  // namespace rollway
