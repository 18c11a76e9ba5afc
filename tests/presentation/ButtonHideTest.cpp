/*
 * Checks that ButtonHide fades its image from the starting alpha to zero over the duration in game
 * time, and that a pointer press starts the fade again. Only the alpha may be written, so colour
 * changes made elsewhere survive.
 */
#include <gtest/gtest.h>

#include "platform/Image.h"
#include "presentation/ButtonHide.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class ButtonHideTest : public testing::SceneFixture {
 protected:
  Image& Make(float duration, float alpha) {
    Image* image = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& button = scene.CreateObject("Button");
      image = &button.AddComponent<Image>();
      image->color = {0.2f, 0.4f, 0.6f, alpha};
      button.AddComponent<ButtonHide>().duration = duration;
    });
    GetClock().SetTimeScale(1.0f);
    // The image belongs to the loaded scene, so a test finishes with it before calling Make again.
    return *image;
  }
};

TEST_F(ButtonHideTest, FadesInEqualStepsAndStaysFaded) {
  Image& image = Make(2.0f, 0.8f);
  // Each frame takes 0.5 / 2.0, a quarter of the starting alpha: 0.8 goes to 0.6, 0.4, 0.2 and 0,
  // then stays there.
  for (float expected : {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}) {
    RunFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(image.color.a, 0.8f * expected);
  }
  EXPECT_FLOAT_EQ(image.color.g, 0.4f) << "only the alpha changes";
}

TEST_F(ButtonHideTest, PointerDownBringsItBackAndOtherChannelsSurvive) {
  Image& image = Make(2.0f, 1.0f);
  RunFrames(5, 0.5f);
  ASSERT_EQ(image.color.a, 0.0f);
  image.color.r = 0.9f;  // changed by someone else meanwhile
  image.Object().GetComponent<ButtonHide>()->OnPointerDown();
  RunFrames(1, 0.5f);
  EXPECT_FLOAT_EQ(image.color.a, 0.75f);
  EXPECT_FLOAT_EQ(image.color.r, 0.9f);
}

TEST_F(ButtonHideTest, NoDurationNeverFadesAndAPauseStandsStill) {
  Image& image = Make(0.0f, 0.6f);
  RunFrames(3, 0.5f);
  EXPECT_FLOAT_EQ(image.color.a, 0.6f);

  Image& paused = Make(2.0f, 1.0f);
  GetClock().SetTimeScale(0.0f);
  RunFrames(3, 0.5f);
  EXPECT_FLOAT_EQ(paused.color.a, 1.0f);
}

}  // namespace
}  // namespace rollway
