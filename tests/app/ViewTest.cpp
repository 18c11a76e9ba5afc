#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/runner/Autoplay.h"
#include "app/runner/HeadlessRunner.h"
#include "core/ImmortalVariables.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Star.h"
#include "host/ScriptedTouchInput.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "scene/SceneZero.h"
#include "support/SceneFixture.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

using testing::ReadSummary;

class ViewTest : public ::testing::Test {
 protected:
  // A running game at the given size, played by the script; its summary.
  nlohmann::json Play(const std::string& size, const std::string& script) {
    const auto name = "run" + std::to_string(runs_++);
    const auto scriptFile = folder_.Path() / (name + ".txt");
    std::ofstream(scriptFile) << script;
    const auto summary = folder_.Path() / (name + ".json");
    std::ostringstream errors;
    const std::vector<std::string> args = {"--running",
                                           "--size",
                                           size,
                                           "--script",
                                           scriptFile.string(),
                                           "--data-dir",
                                           (folder_.Path() / name).string(),
                                           "--summary",
                                           summary.string()};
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
    float minHeight;
  };
  // A swipe far longer than the track is wide presses the ball against the wall.
  const Moment moments[] = {
      {"at the left wall", "wait 20\nswipe left 1200\nwait 60\n", 0.0f},
      {"at the right wall", "wait 20\nswipe right 1200\nwait 60\n", 0.0f},
      {"jumping at the left wall", "wait 20\nswipe left 1200\nwait 50\nswipe up\nwait 14\n", 1.5f},
      {"jumping at the right wall", "wait 20\nswipe right 1200\nwait 50\nswipe up\nwait 14\n",
       1.5f},
  };
  for (const char* size : {"540x1260", "720x1280", "960x1280", "1280x720", "1680x720"}) {
    for (const Moment& moment : moments) {
      SCOPED_TRACE(std::string(size) + ", " + moment.what);
      const nlohmann::json summary = Play(size, moment.script);
      ASSERT_TRUE(summary["ballScreen"].is_object()) << summary;
      EXPECT_GT(std::abs(summary["ball"]["x"].get<float>()), 2.9f) << "against the wall";
      EXPECT_GE(summary["ball"]["y"].get<float>(), moment.minHeight);
      const float w = summary["screen"]["w"], h = summary["screen"]["h"];
      const float x = summary["ballScreen"]["x"], y = summary["ballScreen"]["y"],
                  r = summary["ballScreen"]["r"];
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
  EXPECT_LT(pause["y"].get<float>(), 100.0f) << pause;
  EXPECT_LE(pause["x"].get<float>() + pause["w"].get<float>(), 1280.0f) << pause;
  EXPECT_EQ(pause["w"], pause["h"]) << "a square button";
  // The ball rolls in the lower half, in the middle.
  EXPECT_GT(summary["ballScreen"]["y"].get<float>(), 360.0f) << summary["ballScreen"];
  EXPECT_NEAR(summary["ballScreen"]["x"].get<float>(), 640.0f, 2.0f) << summary["ballScreen"];
}

// The brightest channel's mean over a patch of sky at the left edge, below the score lines.
double SkyBrightness(const std::filesystem::path& png) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
  if (pixels == nullptr) return -1.0;
  double sum = 0.0;
  int count = 0;
  for (int y = h / 5; y < h / 5 + 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const unsigned char* p = pixels + (static_cast<std::ptrdiff_t>(y) * w + x) * 3;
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
  ImmortalVariables::isLevelRestarted = true;
  ScriptedTouchInput touch;
  GetEngine().AttachTouch(touch);
  GetEngine().OnInput([&] { touch.BeginFrame(); });
  GetEngine().LoadScene(BuildSceneZero);
  Autoplay bot(GetEngine(), touch, /*continueAfterGameOver=*/true);
  const Scene& scene = GetScene();
  for (int frame = 0; frame < 120 * 60; ++frame) {
    bot.BeforeFrame();
    RunFrames(1);
    const Camera& camera = *Camera::Main(scene);
    const float trackEnd = scene.Find("Ground")->GetComponent<Collider>()->WorldBounds().Max().z;
    for (const float x : {-4.0f, 4.0f}) {
      for (const float y : {-1.0f, 0.6f}) {
        ASSERT_GT(camera.ToView({x, y, trackEnd}).z, camera.farClipPlane)
            << "frame " << frame << ": the track's end is in view";
      }
    }
    for (const Obstacle* obstacle : scene.FindComponents<Obstacle>()) {
      if (!obstacle->IsLive()) continue;
      ASSERT_LT(obstacle->Object().Position().z, trackEnd) << "frame " << frame;
    }
    for (const Star* star : scene.FindComponents<Star>()) {
      if (!star->IsLive()) continue;
      ASSERT_LT(star->Object().Position().z, trackEnd) << "frame " << frame;
    }
  }
  EXPECT_GT(scene.Find("Ball")->Position().z, 1500.0f) << "the run got far";
}

}  // namespace
}  // namespace rollway
