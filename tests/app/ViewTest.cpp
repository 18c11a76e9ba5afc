/*
 * Checks what the player sees by running the headless game from small scripts and reading back its
 * JSON summary and captured pictures. The fixture turns a screen size and a script into a summary;
 * the tests then compare positions in pixels, or count and average pixels of a capture. The last
 * test drives the engine directly with a bot, frame by frame, to check that the far end of the
 * track stays out of sight. Several checks exist to keep the others from passing on nothing, such
 * as a ball of no size or a run that got nowhere.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/runner/Autoplay.h"
#include "app/runner/HeadlessRunner.h"
#include "core/ImmortalVariables.h"
#include "gameplay/FloatingOrigin.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Star.h"
#include "host/input/ScriptedTouchInput.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "scene/NoticeLayer.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

using testing::ReadSummary;

class ViewTest : public ::testing::Test {
 protected:
  // A game at the given size, running as after a restart or fresh on its menu, played by the
  // script; its summary.
  nlohmann::json Play(const std::string& size, const std::string& script, bool running = true) {
    // Names the files of this run, run0, run1 and so on within one test. Each run has its own data
    // folder, so nothing saved by one run reaches the next.
    const auto name = "run" + std::to_string(runs_++);
    const auto scriptFile = folder_.Path() / (name + ".txt");
    // The unnamed stream closes at the end of the statement, so the script is complete on disk
    // before the game reads it.
    std::ofstream(scriptFile) << script;
    const auto summary = folder_.Path() / (name + ".json");
    std::ostringstream errors;
    std::vector<std::string> args = {"--size",     size,
                                     "--script",   scriptFile.string(),
                                     "--data-dir", (folder_.Path() / name).string(),
                                     "--summary",  summary.string()};
    if (running) args.push_back("--running");
    // A fatal assertion cannot be used in a function that returns a value, so a failed run is
    // recorded here and the summary is read all the same.
    EXPECT_EQ(RunHeadless(args, errors), 0) << errors.str();
    return ReadSummary(summary);
  }

  testing::TempFolder folder_;
  int runs_ = 0;
};

TEST_F(ViewTest, BallAgainstEitherWallIsWhollyOnScreenAtEveryShape) {
  struct Moment {
    const char* what;
    const char* script;
    float minSide;  // how far from the middle the ball must be
    float minHeight;
    // Attempts left at the end: 10 when the ball never fell, 9 after one fall.
    float attempts;
  };
  // A swipe far longer than the track is wide presses the ball against the wall.
  const Moment moments[] = {
      {"at the left wall", "wait 20\nswipe left 1200\nwait 60\n", 2.9f, 0.0f, 10.0f},
      {"at the right wall", "wait 20\nswipe right 1200\nwait 60\n", 2.9f, 0.0f, 10.0f},
      {"jumping at the left wall", "wait 20\nswipe left 1200\nwait 50\nswipe up\nwait 14\n", 2.9f,
       1.5f, 10.0f},
      {"jumping at the right wall", "wait 20\nswipe right 1200\nwait 50\nswipe up\nwait 14\n", 2.9f,
       1.5f, 10.0f},
      {"put back after a jump off the track", "wait 20\nswipe up\nswipe right 2400\nwait 150\n",
       0.0f, 0.0f, 9.0f},
  };
  // The shapes go from a narrow portrait to a wide landscape, and each is played with all five
  // moments, 25 runs in all.
  for (const char* size : {"540x1260", "720x1280", "960x1280", "1280x720", "1680x720"}) {
    for (const Moment& moment : moments) {
      SCOPED_TRACE(std::string(size) + ", " + moment.what);
      const nlohmann::json summary = Play(size, moment.script);
      // Reading coordinates out of a null would throw, so the test stops here if the summary has
      // no ball on screen.
      ASSERT_TRUE(summary["ballScreen"].is_object());
      // The absolute value lets one limit serve both walls, as x has opposite signs at the left
      // and the right.
      EXPECT_GE(std::abs(summary["ball"]["x"].get<float>()), moment.minSide);
      EXPECT_GE(summary["ball"]["y"].get<float>(), moment.minHeight);
      EXPECT_EQ(summary["attempts"].get<float>(), moment.attempts);
      const float w = summary["screen"]["w"], h = summary["screen"]["h"];
      const float x = summary["ballScreen"]["x"], y = summary["ballScreen"]["y"],
                  r = summary["ballScreen"]["r"];
      // A ball shrunk to almost nothing would pass the edge checks below, so it must also have a
      // visible size.
      EXPECT_GT(r, 10.0f);
      EXPECT_GE(x - r, 0.0f);
      EXPECT_LE(x + r, w);
      EXPECT_GE(y - r, 0.0f);
      EXPECT_LE(y + r, h);
    }
  }
}

TEST_F(ViewTest, SummaryGivesTheScreenAndRectsInImagePixels) {
  const nlohmann::json summary = Play("1280x720", "wait 30\n");
  EXPECT_EQ(summary["screen"], (nlohmann::json{{"w", 1280}, {"h", 720}}));
  // Pause sits in the top right corner; y grows downwards as in a captured image.
  const nlohmann::json pause = summary["ui"]["Pause"]["rect"];
  EXPECT_GT(pause["x"].get<float>(), 1000.0f) << pause;
  // A y counted from the bottom would be large for a button at the top, so this limit also settles
  // the direction of the axis.
  EXPECT_LT(pause["y"].get<float>(), 100.0f) << pause;
  EXPECT_LE(pause["x"].get<float>() + pause["w"].get<float>(), 1280.0f) << pause;
  EXPECT_EQ(pause["w"], pause["h"]) << "a square button";
  // The ball rolls in the lower half, in the middle.
  EXPECT_GT(summary["ballScreen"]["y"].get<float>(), 360.0f) << summary["ballScreen"];
  // 640 is half of the 1280 pixels across. The script never swipes, so the ball should still be in
  // the middle, within two pixels.
  EXPECT_NEAR(summary["ballScreen"]["x"].get<float>(), 640.0f, 2.0f) << summary["ballScreen"];
}

// A rectangle in image pixels, with x0, y0 as the top left corner and x1, y1 as the bottom right
// one.
struct PixelBox {
  std::string what;
  float x0, y0, x1, y1;
  // The comparisons are strict, so boxes that only touch are apart: 0 to 10 and 10 to 20 share the
  // edge 10 but do not overlap.
  bool Overlaps(const PixelBox& o) const {
    return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
};

TEST_F(ViewTest, MenuShowsTheBallTitleScoreLinesAndButtonsApartAtEveryShape) {
  const char* const widgets[] = {"ScoreGameOver", "BestScore", "Play",     "Label",
                                 "Restart",       "Share",     "Sound",    "Store",
                                 "Leaderboard",   "MenuStars", "Attempts", "Stars"};
  for (const char* size : {"540x1260", "720x1280", "960x1280", "1280x720", "1680x720"}) {
    for (const bool paused : {false, true}) {  // a fresh menu, and one with restart and share
      SCOPED_TRACE(std::string(size) + (paused ? ", paused" : ", fresh"));
      // The value of paused also tells Play whether to start running, since the Pause button is
      // pressed in a game under way, while the fresh menu is what a plain launch shows.
      const nlohmann::json summary =
          Play(size, paused ? "wait 30\npress Pause\nwait 2\n" : "wait 2\n", paused);
      ASSERT_TRUE(summary["ui"]["MainMenu"]["active"].get<bool>());
      const float w = summary["screen"]["w"], h = summary["screen"]["h"];
      const nlohmann::json& ball = summary["ballScreen"];
      const float bx = ball["x"], by = ball["y"], br = ball["r"];
      // A share or a screenshot tells of itself at the foot of the screen, over the menu.
      const float notices = h - kNoticeRoom * std::min(w / 720.0f, h / 1280.0f);
      std::vector<PixelBox> boxes = {{"ball", bx - br, by - br, bx + br, by + br},
                                     {"the notices", 0, notices, w, h}};
      for (const char* name : widgets) {
        const nlohmann::json& widget = summary["ui"][name];
        ASSERT_TRUE(widget.is_object()) << name;
        // A hidden widget takes no room on the screen; the count after the loop makes sure that no
        // more than the expected ones were left out.
        if (!widget["active"].get<bool>()) continue;
        const nlohmann::json& r = widget["rect"];
        const float x = r["x"], y = r["y"];
        boxes.push_back({name, x, y, x + r["w"].get<float>(), y + r["h"].get<float>()});
      }
      // Twelve widgets with the ball and the notices make 14 boxes; without Restart and Share
      // there are 12.
      EXPECT_EQ(boxes.size(), paused ? 14u : 12u) << "all but restart and share on a fresh menu";
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PixelBox& a = boxes[i];
        EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= w && a.y1 <= h) << a.what << " on screen";
        // Starting at i + 1 compares each pair once and never a box with itself.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
          EXPECT_FALSE(a.Overlaps(boxes[j])) << a.what << " and " << boxes[j].what;
        }
      }
    }
  }
}

// Pixels of the widget's rect in the capture that are near white.
int WhitePixels(const std::filesystem::path& png, const nlohmann::json& rect) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, which the step of 3 below
  // relies on.
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  // The callers expect more than 1000 or exactly 0, so -1 for an unreadable picture fails either
  // check.
  if (pixels == nullptr) return -1;
  int count = 0;
  const int x0 = rect["x"], y0 = rect["y"], rw = rect["w"], rh = rect["h"];
  // The rect is cut to the picture, so a widget partly off the screen does not lead to reads
  // outside the pixels.
  for (int y = std::max(y0, 0); y < std::min(y0 + rh, h); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x0 + rw, w); ++x) {
      // Rows follow one another, three bytes to a pixel: in a picture 720 wide, x = 5 and y = 2
      // start at (2 * 720 + 5) * 3 = 4335.
      const unsigned char* p = pixels + (static_cast<std::ptrdiff_t>(y) * w + x) * 3;
      // The darkest channel decides, so a strong pure colour is not white: 255, 255, 0 has a
      // minimum of 0.
      if (std::min({p[0], p[1], p[2]}) > 235) ++count;
    }
  }
  stbi_image_free(pixels);
  return count;
}

TEST_F(ViewTest, AButtonThatCannotBePressedLooksDisabled) {
  // A run played over by falling off the side, then seen online ("Save Me") and offline.
  std::string over = "wait 10\n";
  // A run starts with 10 attempts and a fall takes one, so twelve rounds are more than enough to
  // end it.
  for (int fall = 0; fall < 12; ++fall) over += "swipe up\nswipe right 2400\nwait 100\n";
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    const auto shot = folder_.Path() / (online ? "online.png" : "offline.png");
    // The connection is cut only after the falls, so both runs reach the game over in the same way
    // and differ just in the state of the button.
    const nlohmann::json summary = Play(
        "720x1280", over + (online ? "" : "offline\n") + "wait 2\ncapture " + shot.string() + "\n");
    ASSERT_TRUE(summary["isGameOver"].get<bool>());
    const nlohmann::json& play = summary["ui"]["Play"];
    EXPECT_EQ(play["interactable"], online) << play;
    // The white disc of the button shows in full only where it can be pressed.
    const int white = WhitePixels(shot, play["rect"]);
    if (online) {
      EXPECT_GT(white, 1000) << play;
    } else {
      EXPECT_EQ(white, 0) << "dimmed";
    }
  }
}

// The brightest channel's mean over a patch of sky at the left edge, below the score lines.
double SkyBrightness(const std::filesystem::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  if (pixels == nullptr) return -1.0;
  double sum = 0.0;
  int count = 0;
  // Takes 40 by 40 pixels; at a height of 1280 these are rows 256 to 295. Nothing is cut to the
  // picture here, so it must be at least 40 wide and 49 high.
  for (int y = h / 5; y < h / 5 + 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const unsigned char* p = pixels + (static_cast<std::ptrdiff_t>(y) * w + x) * 3;
      // The brightest channel counts, so a deep blue sky is still told from black, which gives 0.
      sum += std::max({p[0], p[1], p[2]});
      ++count;
    }
  }
  stbi_image_free(pixels);
  return sum / count;
}

TEST_F(ViewTest, FirstFrameShownAtLaunchAndAfterARestartHasTheGamesColours) {
  const auto launch = folder_.Path() / "launch.png";
  const auto restart = folder_.Path() / "restart.png";
  // The capture comes before any wait, so it shows the very first frame and not one after the
  // scene has settled.
  Play("720x1280", "capture " + launch.string() + "\nwait 3\n");
  Play("720x1280",
       "wait 30\npress Pause\nwait 2\npress Restart\ncapture " + restart.string() + "\nwait 3\n");
  for (const auto& frame : {launch, restart}) {
    SCOPED_TRACE(frame.filename().string());
    EXPECT_GT(SkyBrightness(frame), 60.0) << "the palette's dusk colours, not black";
  }
}

// Bot-played run on scene 0, continued at each game over.
class TrackEndTest : public testing::SceneFixture {};

TEST_F(TrackEndTest, TrackEndStaysBeyondTheFarPlaneForTwoMinutesOfPlay) {
  // Makes the scene start in play and not on its menu, as after a restart.
  ImmortalVariables::isLevelRestarted = true;
  ScriptedTouchInput touch;
  GetEngine().AttachTouch(touch);
  GetEngine().OnInput([&] { touch.BeginFrame(); });
  GetEngine().LoadScene(BuildSceneZero);
  Autoplay bot(GetEngine(), touch, /*continueAfterGameOver=*/true);
  const Scene& scene = GetScene();
  // 7200 frames, two minutes at sixty a second.
  for (int frame = 0; frame < 120 * 60; ++frame) {
    // The bot acts before the frame, so its touches are there for that frame to read.
    bot.BeforeFrame();
    RunFrames(1);
    const Camera& camera = *Camera::Main(scene);
    const float trackEnd = scene.Find("Ground")->GetComponent<Collider>()->WorldBounds().Max().z;
    // Four points across the track's end, left and right, low and high, must each be deeper in
    // view space than the far plane. The camera draws nothing beyond that plane, so the end cannot
    // show.
    for (const float x : {-4.0f, 4.0f}) {
      for (const float y : {-1.0f, 0.6f}) {
        ASSERT_GT(camera.ToView({x, y, trackEnd}).z, camera.farClipPlane)
            << "frame " << frame << ": the track's end is in view";
      }
    }
    for (const Obstacle* obstacle : scene.FindComponents<Obstacle>()) {
      // Obstacles that are not live are passed over, as their position says nothing about the
      // course.
      if (!obstacle->IsLive()) continue;
      ASSERT_LT(obstacle->Object().Position().z, trackEnd) << "frame " << frame;
    }
    for (const Star* star : scene.FindComponents<Star>()) {
      if (!star->IsLive()) continue;
      ASSERT_LT(star->Object().Position().z, trackEnd) << "frame " << frame;
    }
  }
  // The ball's z alone is not the distance, as the origin moves along with the run: a z of 200
  // after a shift of 1400 means 1600.
  const double distance =
      scene.Find("Ball")->Position().z + scene.FindComponent<FloatingOrigin>()->Shifted();
  // Without this a bot stuck near the start would pass all the checks above. 1500 in two minutes
  // is an average of 12.5 units a second.
  EXPECT_GT(distance, 1500.0) << "the run got far";
}

}  // namespace
}  // namespace rollway
