/*
 * Checks that posted notices appear one after another in the toast, each for 2.5 s of real time,
 * and that long ones are wrapped. The constructor builds the notice layer and stops game time, so
 * every test here runs paused. Tests post through the engine's notices and read the result from
 * the toast's text, colour and size.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Notices.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "scene/NoticeLayer.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class NoticeViewTest : public testing::SceneFixture {
 protected:
  NoticeViewTest() {
    GetEngine().LoadScene(BuildNoticeLayer);
    toast_ = GetScene().Find("Toast");
    // Notices must show while the game is paused: nothing here may run on game time.
    GetClock().SetTimeScale(0.0f);
  }

  bool Shown() const { return toast_->ActiveInHierarchy(); }
  const std::string& ShownText() const { return toast_->GetComponent<Text>()->text; }

  GameObject* toast_ = nullptr;
};

TEST_F(NoticeViewTest, ShowsEachNoticeInTurnOnRealTime) {
  RunFrames(1);
  EXPECT_FALSE(Shown()) << "nothing to say yet";

  GetEngine().GetNotices().Post("first");
  GetEngine().GetNotices().Post("second\nof two lines");
  RunFrames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(ShownText(), "first");

  RunFrames(5, 0.45f);  // 2.25 of its 2.5 s
  EXPECT_EQ(ShownText(), "first");
  EXPECT_LT(toast_->GetComponent<Text>()->color.a, 1.0f) << "fading out at the end";

  // The sixth frame reaches 2.7 s, past the 2.5 s limit, so the second notice takes over in that
  // same frame and at full alpha.
  RunFrames(1, 0.45f);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(ShownText(), "second\nof two lines");
  EXPECT_EQ(toast_->GetComponent<Text>()->color.a, 1.0f);

  RunFrames(3, 1.0f);
  EXPECT_FALSE(Shown()) << "hidden once every notice has had its turn";
}

TEST_F(NoticeViewTest, WrapsLongNoticesInsideThePanel) {
  // The 80 letters have no space between them, so the wrapping has to split inside a word.
  const std::string path = "/home/player/Pictures/" + std::string(80, 'x') + ".png";
  GetEngine().GetNotices().Post("Saved to " + path + ", text copied");
  RunFrames(1);

  std::istringstream lines(ShownText());
  std::string line;
  std::string joined;
  int count = 0;
  // The limit allows 680 / (28 * 0.55), or 44 characters a line; the 128 characters posted
  // therefore need at least three lines.
  for (; std::getline(lines, line); ++count) {
    // A bold glyph advances a little over half the font size: 28-unit text in a 680-unit panel.
    EXPECT_LE(static_cast<float>(line.size()) * 28.0f * 0.55f, 680.0f) << line;
    joined += line;
  }
  EXPECT_GE(count, 3);
  EXPECT_NE(joined.find(std::string(30, 'x')), std::string::npos) << "the path is split, not lost";
  EXPECT_GT(toast_->GetComponent<RectTransform>()->size.y, 80.0f) << "the panel grows with it";
}

}  // namespace
}  // namespace rollway
