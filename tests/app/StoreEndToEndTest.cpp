/*
 * Buys and chooses looks in the game's store by script and checks that they last into the next
 * launch, both in the saved values and in the picture. `Run` starts one headless session and
 * leaves a log, a summary and perhaps a captured frame. `Frame` decodes such a capture and counts
 * the pixels in a band of rows that match a colour test, so that a run with a chosen look can be
 * compared with a plain one at the same moment. Sessions that should share progress get the same
 * data folder.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/runner/HeadlessRunner.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "support/FileText.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

struct Pixel {
  int r, g, b;
};

// A captured frame, decoded.
class Frame {
 public:
  explicit Frame(const std::filesystem::path& png) {
    int channels = 0;
    // The final 3 asks for three bytes per pixel whatever the file holds; `channels` only receives
    // the file's own number. A file that cannot be decoded gives null, so `Loaded` must be checked
    // before `Count`.
    pixels_ = stbi_load(png.string().c_str(), &width_, &height_, &channels, 3);
  }
  ~Frame() { stbi_image_free(pixels_); }
  // A copy would free the same pixels twice.
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  bool Loaded() const { return pixels_ != nullptr; }
  // How many pixels of the rows from `top` to `bottom` (excluded) match.
  int Count(const std::function<bool(Pixel)>& matches, int top, int bottom) const {
    // Rows count from the top of the picture. The range is not checked, so it must lie within 0
    // and `Height()`; an empty range gives 0.
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < width_; ++x) {
        // Pixels lie row after row: in a frame 720 wide, x = 5 in row 2 is pixel 1445 and starts
        // at byte 4335.
        const unsigned char* p = pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 3;
        if (matches({p[0], p[1], p[2]})) ++count;
      }
    }
    return count;
  }
  int Height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  unsigned char* pixels_ = nullptr;
};

// The looks told apart: the default pearl ball and coral blocks, the lava ball and crystals.
bool Pearl(Pixel p) { return std::min({p.r, p.g, p.b}) > 215; }
// Dark, with a lean to red: (60, 40, 30) matches, while the grey (60, 55, 55) does not, as 60 is
// not above 63.
bool Lava(Pixel p) { return std::max({p.r, p.g, p.b}) < 90 && p.r > p.b + 8; }
// Asking for more blue than green keeps white and grey out: (120, 190, 240) matches and (230, 230,
// 230) does not.
bool Crystal(Pixel p) { return p.b > 200 && p.b > p.g && p.g > 150 && p.r < 200; }
// The last condition tells coral from orange. (230, 110, 100) passes with 140 above 110, whereas
// (230, 150, 60) fails with 100 against 150.
bool Coral(Pixel p) { return p.r > 170 && p.r > p.g + 60 && p.r > p.b + 50 && p.b + 40 > p.g; }

class StoreEndToEndTest : public ::testing::Test {
 protected:
  int Run(const std::string& name, const std::string& script,
          const std::vector<std::string>& options) {
    // `name` is used for the script, the log and the summary, so runs with different names keep
    // their results side by side and a repeated name reuses the same paths.
    const auto scriptFile = folder_.Path() / (name + ".txt");
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {"--script",  scriptFile.string(), "--log", Path(name + ".log"),
                                     "--summary", Path(name + ".json")};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream errors;
    return RunHeadless(args, errors);
  }
  std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

  testing::TempFolder folder_;
};

TEST_F(StoreEndToEndTest, ChoicesMadeInTheStoreShowOnTheNextLaunch) {
  const std::string data = Path("data");
  // A run that earns stars, then a visit to the store from the pause menu.
  ASSERT_EQ(Run("shop",
                "wait 900\npress Pause\nwait 2\npress Store\nwait 2\npress BallSkin2\n"
                "press ObstacleSkin1\nwait 2\npress StoreClose\nwait 2\nquit\n",
                {"--autoplay", "--data-dir", data}),
            0);
  const auto shop = testing::ReadSummary(Path("shop.json"));
  // The skins are picked with what the run earned, so a run without stars would make the checks
  // below meaningless.
  ASSERT_GT(shop["stars"].get<int>(), 0) << shop;
  EXPECT_EQ(shop["ui"]["BallSkin2"]["isOn"], true) << shop["ui"]["BallSkin2"];
  EXPECT_EQ(shop["ui"]["BallSkin0"]["isOn"], false);
  EXPECT_EQ(shop["ui"]["StoreScreen"]["active"], false) << "closed";
  EXPECT_EQ(shop["ui"]["MainMenu"]["active"], true) << "back on the menu";

  const std::string shot = Path("next.png");
  // The data folder is the only link to the first session; nothing in this script chooses a skin.
  ASSERT_EQ(Run("next", "wait 90\ncapture " + shot + "\n", {"--running", "--data-dir", data}), 0);
  const std::string log = testing::ReadFile(Path("next.log"));
  EXPECT_NE(log.find("Load. Ball skin id = 2\n"), std::string::npos);
  EXPECT_NE(log.find("Load. Obstacle skin id = 1\n"), std::string::npos);
  const auto next = testing::ReadSummary(Path("next.json"));
  EXPECT_EQ(next["prefs"]["skin_ball"], 2) << next["prefs"];
  EXPECT_EQ(next["prefs"]["skin_obstacle"], 1);
  EXPECT_EQ(next["prefs"]["BallSkin2"], 1);

  // The same moment of the same course with nothing chosen, to compare the looks against.
  const std::string plain = Path("plain.png");
  ASSERT_EQ(
      Run("plain", "wait 90\ncapture " + plain + "\n", {"--running", "--data-dir", Path("fresh")}),
      0);
  const Frame chosen(shot), fresh(plain);
  // Needed before counting, since a frame that did not load has no pixels to read.
  ASSERT_TRUE(chosen.Loaded() && fresh.Loaded());
  // Below the HUD the course lies ahead down to the middle; the ball rolls below it.
  const int h = fresh.Height(), ahead = h / 4, near = h / 2;
  // In a frame 1280 high, `near` starts at row 640 and `ahead` at 320. The limits are far apart,
  // such as 50 against 1000, so a few stray pixels of a similar colour do not decide the result.
  EXPECT_GT(fresh.Count(Pearl, near, h), 1000);
  EXPECT_LT(chosen.Count(Pearl, near, h), 50) << "the pearl ball is gone";
  EXPECT_GT(chosen.Count(Lava, near, h), 1000) << "a lava ball rolls";
  EXPECT_LT(fresh.Count(Crystal, ahead, near), 20);
  EXPECT_GT(chosen.Count(Crystal, ahead, near), 100) << "crystals stand on the course";
}

TEST_F(StoreEndToEndTest, TheSpinningBarTakesTheChosenObstacleSkinAsTheBlocksDo) {
  // The course ahead a second into the run holds a spinning bar and twin blocks.
  const std::string crystals = Path("crystals");
  std::filesystem::create_directories(crystals);
  {
    // Puts the choice straight into the store, without a visit to the shop. The braces end the
    // handle's life before the game opens the same file.
    SqlitePreferences prefs(std::filesystem::path(crystals) / kPreferencesFileName);
    prefs.SetInt("skin_obstacle", 1);
    prefs.Save();
  }
  const std::string chosenShot = Path("crystals.png"), plainShot = Path("coral.png");
  // Both passes use the name "bar", so the log has to be checked inside the loop, before the next
  // pass replaces it.
  for (const auto& [data, shot] : {std::pair{crystals, chosenShot}, {Path("fresh"), plainShot}}) {
    ASSERT_EQ(Run("bar", "wait 60\ncapture " + shot + "\n", {"--running", "--data-dir", data}), 0);
    // Makes sure the bar really stands on the course; otherwise a lack of coral would prove
    // nothing about it.
    EXPECT_NE(testing::ReadFile(Path("bar.log")).find("Spawned: Spinning Bar (2, 0, 36)"),
              std::string::npos);
  }
  const Frame chosen(chosenShot), plain(plainShot);
  ASSERT_TRUE(chosen.Loaded() && plain.Loaded());
  const int h = plain.Height();
  EXPECT_GT(plain.Count(Coral, h / 3, h / 2), 100) << "the coral bar and blocks";
  // The bar and the blocks share this band, so a bar left in the default look would show up as
  // coral here.
  EXPECT_LT(chosen.Count(Coral, h / 3, h / 2), 5) << "no coral bar among the crystals";
  EXPECT_GT(chosen.Count(Crystal, h / 3, h / 2), 100);
}

TEST_F(StoreEndToEndTest, ATapOnALockedItemsPadlockSaysHowToUnlockIt) {
  const std::vector<std::string> fresh = {"--running", "--data-dir", Path("data")};
  // This first session only finds out where the card is drawn. The second one repeats the same
  // steps and adds the tap at that place.
  ASSERT_EQ(Run("open", "press Pause\nwait 2\npress Store\nwait 2\n", fresh), 0);
  const nlohmann::json card = testing::ReadSummary(Path("open.json"))["ui"]["BallSkin3"];
  ASSERT_EQ(card["interactable"], false) << "locked with no stars: " << card;
  // The padlock sits over the preview, 58 units below the card's top; touch units run up from
  // the foot of the 720x1280 screen.
  const float x = card["rect"]["x"].get<float>() + card["rect"]["w"].get<float>() * 0.5f;
  // The summary measures down from the top and touches run up from the bottom: a card at y = 400
  // has its padlock at 458, which is 822 in touch units.
  const float y = 1280.0f - (card["rect"]["y"].get<float>() + 58.0f);
  const std::string tap =
      "touch began " + std::to_string(x) + " " + std::to_string(y) + "\ntouch ended\nwait 2\n";
  ASSERT_EQ(Run("tap", "press Pause\nwait 2\npress Store\nwait 2\n" + tap, fresh), 0);
  const auto summary = testing::ReadSummary(Path("tap.json"));
  EXPECT_EQ(summary["ui"]["Toast"]["text"], "Take a star in a run to unlock Galaxy") << summary;
  EXPECT_EQ(summary["ui"]["BallSkin3"]["isOn"], false);
}

}  // namespace
}  // namespace rollway
