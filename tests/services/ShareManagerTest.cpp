/*
 * Follows a share from the button press to the share sheet, with a capture that writes its file
 * only when the test says so. Pressing share requests a screenshot, and the share manager then
 * waits over the following frames until the file exists before it opens the sheet. The tests
 * therefore press, write the requested files, run some frames and read the recorded sheet calls.
 * The placeholder function that puts the score into the text is tested on its own, without a
 * scene.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/ScreenCapture.h"
#include "progress/ScoreManager.h"
#include "scene/SceneZero.h"
#include "services/ShareManager.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

// Captures the way the host does, later than asked: each requested file appears, whole, only
// when the test says the frame has been written.
class DeferredCapture final : public ScreenCapture {
 public:
  explicit DeferredCapture(std::filesystem::path folder) : folder_(std::move(folder)) {}
  void CaptureScreenshot(const std::string& fileName) override { requested_.push_back(fileName); }
  void WriteRequested() {
    for (const std::string& name : requested_) std::ofstream(folder_ / name) << "new frame";
    // Forgetting the names keeps a later call from writing the files of earlier shares again.
    requested_.clear();
  }
  std::size_t Requested() const { return requested_.size(); }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> requested_;
};

class ShareManagerTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    // Set before the scene loads, so that its components find the deferred capture from their
    // start.
    GetEngine().GetServices().capture = &capture_;
    GetEngine().LoadScene(BuildSceneZero);
    RunFrames(1);
    // The score stays below the best, so a 30 in the shared text can only come from maxScore.
    Share().scoreManager->score = 12;
    Share().scoreManager->maxScore = 30;
  }
  ShareManager& Share() { return *GetScene().FindComponent<ShareManager>(); }
  std::filesystem::path Picture() { return folder_.Path() / Share().screenshotName; }
  const std::vector<RecordingShareSheet::Call>& Shared() { return Layers().Shares().Calls(); }

  // folder_ belongs to the base class, which is built first, so its path is ready here.
  DeferredCapture capture_{folder_.Path()};
};

TEST(FillScorePlaceholderTest, ReplacesEveryPlaceholderAndNothingElse) {
  struct Case {
    const char* format;
    std::int32_t value;
    const char* text;
  };
  // In the last case only the {0} inside {{0}} is a placeholder, which leaves {9}. The {0 at the
  // end has no closing brace and stays.
  const Case cases[] = {
      {"I scored {0}!", 30, "I scored 30!"},
      {"{0} and {0}", 7, "7 and 7"},
      {"no placeholder", 5, "no placeholder"},
      {"{0}", -4, "-4"},
      // Never a format string: other braces and printf directives stay as written.
      {"{1} {{0}} %s %n {0", 9, "{1} {9} %s %n {0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillScorePlaceholder(c.format, c.value), c.text);
}

TEST_F(ShareManagerTest, SharesTheNewCaptureWithTheBestScoreOnceItExists) {
  Share().Share();
  EXPECT_EQ(capture_.Requested(), 1u);
  RunFrames(10);
  EXPECT_TRUE(Shared().empty()) << "no file yet, no share";

  capture_.WriteRequested();
  RunFrames(4);
  ASSERT_EQ(Shared().size(), 1u);
  const RecordingShareSheet::Call& call = Shared()[0];
  EXPECT_NE(call.text.find("30"), std::string::npos) << call.text;
  EXPECT_EQ(call.text.find("{0}"), std::string::npos);
  // The text is compared with itself here, so this line fixes the other fields only; the wording
  // was checked above.
  EXPECT_EQ(call, (RecordingShareSheet::Call{call.text, Picture().string(), "", "", "image/png",
                                             true, ""}));
}

TEST_F(ShareManagerTest, TheTextCountsPointsAsAPersonWould) {
  const struct {
    std::int32_t best;
    std::string says;
  } cases[] = {{1, "I just rolled 1 point in"}, {2, "I just rolled 2 points in"}};
  for (const auto& c : cases) {
    // With a score of 0 the number in the text has to be the best: 1 gives "1 point in" and 2
    // gives "2 points in".
    Share().scoreManager->score = 0;
    Share().scoreManager->maxScore = c.best;
    Share().Share();
    capture_.WriteRequested();
    RunFrames(4);
    ASSERT_FALSE(Shared().empty());
    EXPECT_NE(Shared().back().text.find(c.says), std::string::npos) << Shared().back().text;
  }
}

TEST_F(ShareManagerTest, AStaleScreenshotIsDeletedAndNeverShared) {
  std::ofstream(Picture()) << "an earlier share";
  Share().Share();
  // Checked before a frame has run: the old file has to go within the press itself, or the wait
  // would find it and share it.
  EXPECT_FALSE(std::filesystem::exists(Picture()));
  RunFrames(30);
  EXPECT_TRUE(Shared().empty());
  capture_.WriteRequested();
  RunFrames(4);
  ASSERT_EQ(Shared().size(), 1u);
  std::ifstream in(Picture());
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "new frame");
}

// Time stands still on the menu; the waits count real time and look every 0.05 s, not every
// frame.
TEST_F(ShareManagerTest, WhilePausedTheFileIsFoundAtTheNextLookInRealTime) {
  // If game time were running, the test could not tell a wait in real time from one in game time.
  ASSERT_EQ(GetClock().TimeScale(), 0.0f);
  Share().Share();
  RunFrames(1, 0.05f);  // the look after the first one at the press
  capture_.WriteRequested();
  RunFrames(4, 0.01f);
  EXPECT_TRUE(Shared().empty()) << "0.04 s after the last look";
  // 0.04 s plus 0.011 s is 0.051 s, just past the 0.05 s interval; the extra millisecond absorbs
  // float rounding.
  RunFrames(1, 0.011f);
  EXPECT_EQ(Shared().size(), 1u);
}

TEST_F(ShareManagerTest, TwoQuickPressesCaptureTwiceAndOpenTheSheetTwice) {
  Share().Share();
  Share().Share();
  EXPECT_EQ(capture_.Requested(), 2u);
  capture_.WriteRequested();
  RunFrames(4);
  EXPECT_EQ(Shared().size(), 2u);
  RunFrames(10);
  EXPECT_EQ(Shared().size(), 2u) << "each task ends with its share";
}

}  // namespace
}  // namespace rollway
