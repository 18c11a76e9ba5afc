/*
 * Checks that ColorManager recolours shared materials from a palette for each item, all changing
 * and blending in step. The fixture owns the materials and hands them to the manager, so the tests
 * read the colours straight from them, even after the manager is gone. With two colours in a
 * palette the next target must be the one not shown, which lets Other predict a random draw. As in
 * the background tests, quarter steps keep the colour comparisons exact.
 */
#include <gtest/gtest.h>

#include "platform/MathUtil.h"
#include "platform/TextForm.h"
#include "presentation/ColorManager.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

constexpr Color kTeal{0.1f, 0.6f, 0.6f, 1.0f};
constexpr Color kPurple{0.4f, 0.2f, 0.5f, 1.0f};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kCoral{1.0f, 0.45f, 0.4f, 1.0f};
constexpr Color kZero{0.0f, 0.0f, 0.0f, 0.0f};

MaterialPtr MakeMaterial(const char* name, Color color) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->color = color;
  return material;
}

// Valid only for a palette of two colours; the tolerance lets a blended colour still match its
// target.
Color Other(Color shown, Color a, Color b) { return ApproximatelyEqual(shown, a) ? b : a; }

class ColorManagerTest : public testing::SceneFixture {
 protected:
  void Load(float changeTime, float smoothTime) {
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& object = scene.CreateObject("Colors");
      manager_ = &object.AddComponent<ColorManager>();
      manager_->items = {{track_, {kTeal, kPurple}}, {wall_, {kGold, kCoral}}};
      manager_->changeTime = changeTime;
      manager_->smoothTime = smoothTime;
    });
  }

  // White and grey are in neither palette, so the destruction test can tell a restored colour from
  // a drawn one.
  MaterialPtr track_ = MakeMaterial("Track", {1.0f, 1.0f, 1.0f, 1.0f});
  MaterialPtr wall_ = MakeMaterial("Wall", {0.5f, 0.5f, 0.5f, 1.0f});
  ColorManager* manager_ = nullptr;
};

TEST_F(ColorManagerTest, ItemsDrawAnotherColourAndBlendInStep) {
  Load(3.0f, 2.0f);
  // Changes lie 3.0 / 0.5 = 6 frames apart: in the first, seventh and thirteenth frame. The blend
  // takes four frames of a quarter each, so it is over well before the next change.
  RunFrames(6, 0.5f);  // first change at once, shown during the first second, blend done
  const Color track0 = track_->color;
  const Color wall0 = wall_->color;
  ClearLog();
  RunFrames(1, 0.5f);  // the change at 3 s of game time
  const Color track1 = Other(track0, kTeal, kPurple);
  const Color wall1 = Other(wall0, kGold, kCoral);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "Color changed. Material: Track, New Color: " + ToText(track1),
                            "Color changed. Material: Wall, New Color: " + ToText(wall1)}));
  for (float t : {0.25f, 0.5f, 0.75f, 1.0f}) {
    RunFrames(1, 0.5f);
    EXPECT_EQ(track_->color, Lerp(track0, track1, t)) << "t " << t;
    EXPECT_EQ(wall_->color, Lerp(wall0, wall1, t)) << "t " << t;
  }
  RunFrames(3, 0.5f);  // the next change at 6 s, then a quarter blend back from the colours reached
  EXPECT_EQ(track_->color, Lerp(Lerp(track0, track1, 1.0f), track0, 0.25f));
  EXPECT_EQ(wall_->color, Lerp(Lerp(wall0, wall1, 1.0f), wall0, 0.25f));
}

TEST_F(ColorManagerTest, AOneColourPaletteIsNeverDrawnFromButStillLogs) {
  GetEngine().LoadScene([&](Scene& scene) {
    manager_ = &scene.CreateObject("Colors").AddComponent<ColorManager>();
    manager_->items = {{track_, {kTeal}}};
    manager_->changeTime = 0.5f;
    manager_->smoothTime = 0.25f;
  });
  RunFrames(1, 0.25f);
  // With nothing drawn the target stays all zero, and that is what the material is given.
  EXPECT_EQ(track_->color, kZero);
  RunFrames(11, 0.25f);
  EXPECT_EQ(track_->color, kZero);
  // Twelve frames of 0.25 s make 3 s, which holds six changes 0.5 s apart.
  EXPECT_EQ(LogLines(), std::vector<std::string>(
                            6, "Color changed. Material: Track, New Color: " + ToText(kZero)));
}

TEST_F(ColorManagerTest, NoBlendWithoutASmoothTimeAndExactlyOneSecondBlends) {
  struct Case {
    float smoothTime;
    bool blendsAtOneSecond;
  };
  for (const Case c : {Case{0.0f, false}, Case{-1.0f, false}, Case{1.0f, true}}) {
    Relaunch();
    // New materials must be in place before Load, which copies the pointers into the items; they
    // also drop the colours left by the case before.
    track_ = MakeMaterial("Track", kCoral);
    wall_ = MakeMaterial("Wall", kCoral);
    Load(0.5f, c.smoothTime);  // changes at 0.25 s and 0.75 s, just before the frame at 1 s
    RunFrames(3, 0.25f);
    const Color first = track_->color;
    RunFrames(1, 0.25f);
    const Color expected =
        c.blendsAtOneSecond ? Lerp(first, Other(first, kTeal, kPurple), 0.25f) : first;
    EXPECT_EQ(track_->color, expected) << "smooth time " << c.smoothTime;
    if (!c.blendsAtOneSecond) {
      RunFrames(20, 0.25f);
      EXPECT_EQ(track_->color, first) << "smooth time " << c.smoothTime;
    }
  }
}

TEST_F(ColorManagerTest, DestructionRestoresTheColoursSavedOnCreation) {
  const Color trackOrigin = track_->color;
  const Color wallOrigin = wall_->color;
  Load(1.0f, 0.75f);
  RunFrames(30, 0.25f);
  EXPECT_NE(track_->color, trackOrigin);
  // The materials outlive the scene, so without the restore they would keep the last blended
  // colour. The frame after Destroy lets the destruction take effect.
  GetScene().Destroy(manager_->Object());
  RunFrames(1, 0.25f);
  EXPECT_EQ(track_->color, trackOrigin);
  EXPECT_EQ(wall_->color, wallOrigin);
}

}  // namespace
}  // namespace rollway
