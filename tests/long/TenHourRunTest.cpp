#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/runner/HeadlessRunner.h"
#include "gameplay/FloatingOrigin.h"
#include "gameplay/PlayerManager.h"
#include "host/engine/Engine.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RigidBody.h"
#include "presentation/UIManager.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

constexpr double kHours = ROLLWAY_WATCHED_HOURS;
constexpr float kFrame = 1.0f / 60.0f;

class ErrorCounter final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override {
    if (level != LogLevel::Error) return;
    if (count == 0) first = line;
    ++count;
  }
  int count = 0;
  std::string first;
};

// What a long run must never show, and the figures of how exact it stays.
struct Watch {
  // Faults.
  float longestRest = 0.0f;  // s of running time at rest on the track
  float lowestBall = 0.0f;   // a ball that fell through the track falls for ever
  int longestGameOver = 0;   // frames from a game over to its "Save Me"
  // Precision. The world stays near the origin, where floats are fine-grained, and while the
  // ball rolls on the track at a pace people play at, it rests at its height, keeps the ground
  // flag and keeps its place on the screen. (The drive grows with every point without end: hours
  // into the bot's run the ball goes at thousands of units a second, a regime no one plays in.)
  float farthestZ = 0.0f;           // of the ball and the camera, in world coordinates
  float worstRestingHeight = 0.0f;  // |y - radius|
  std::int64_t flagOffOnTrack = 0;  // the flag lost for more than a frame (a jump's frame)
  std::int64_t jitteryFrames = 0;   // the ball's distance ahead of the camera jerks
  std::int64_t rollingFrames = 0;
  // The ball on the track, looked at once a second after the first game over, when the pace is
  // up: it never flies off over it. Past a curb it may be, on its way into the death zone, which
  // takes an attempt.
  std::int64_t sampledSeconds = 0;
  std::int64_t secondsOffTrack = 0;
  // Progress.
  int gameOvers = 0;
  double distance = 0.0;

  void See(Engine& engine);

 private:
  float rest_ = 0.0f;
  int overFor_ = 0;
  int framesOnTrack_ = 0;
  bool flagWasOff_ = false;
  float gaps_[3] = {};
  int gapsSeen_ = 0;
  float lastSpeed_ = 0.0f;
  std::int64_t frames_ = 0;
  std::optional<float> fallingWith_;  // the attempts of a ball seen past a curb
  int fallingFor_ = 0;
};

void Watch::See(Engine& engine) {
  const Scene& scene = engine.GetScene();
  const auto* player = scene.FindComponent<PlayerManager>();
  const auto* ui = scene.FindComponent<UIManager>();
  const auto* origin = scene.FindComponent<FloatingOrigin>();
  const Camera* camera = Camera::Main(scene);
  ASSERT_TRUE(player && ui && origin && camera);
  const Vector3 ball = player->Object().Position();
  const Vector3 velocity = player->Object().GetComponent<RigidBody>()->Velocity();
  distance = std::max(distance, ball.z + origin->Shifted());
  lowestBall = std::min(lowestBall, ball.y);
  farthestZ = std::max({farthestZ, std::abs(ball.z), std::abs(camera->Object().Position().z)});

  if (ui->isGameOver) {
    if (overFor_++ == 0) ++gameOvers;
    longestGameOver = std::max(longestGameOver, overFor_);
  } else {
    overFor_ = 0;
  }
  if (fallingWith_ && (player->attempts < *fallingWith_ || ui->isGameOver)) fallingWith_.reset();
  if (fallingWith_ && ++fallingFor_ > 180) {
    ++secondsOffTrack;  // it never fell
    fallingWith_.reset();
  }
  if (gameOvers > 0 && ++frames_ % 60 == 0) {
    ++sampledSeconds;
    constexpr float kHalfWidth = 3.5f;
    if (ball.y > 3.0f) {
      ++secondsOffTrack;
    } else if (std::abs(ball.x) > kHalfWidth + 1.0f && !fallingWith_) {
      fallingWith_ = player->attempts;
      fallingFor_ = 0;
    }
  }
  const bool running = engine.GetClock().TimeScale() > 0.0f;
  if (!running) {
    gapsSeen_ = 0;
    return;
  }

  const bool onTrack = std::abs(ball.y - 0.5f) < 0.05f && std::abs(velocity.y) < 0.5f;
  const bool still = std::abs(velocity.x) + std::abs(velocity.y) + std::abs(velocity.z) < 0.5f;
  rest_ = onTrack && still ? rest_ + engine.GetClock().DeltaTime() : 0.0f;
  longestRest = std::max(longestRest, rest_);

  // Rolling: a quarter second on the track, so that landings have settled.
  constexpr float kPlayedPace = 60.0f;
  framesOnTrack_ = onTrack && velocity.z < kPlayedPace ? framesOnTrack_ + 1 : 0;
  if (framesOnTrack_ < 15) {
    gapsSeen_ = 0;
    flagWasOff_ = false;
    return;
  }
  ++rollingFrames;
  worstRestingHeight = std::max(worstRestingHeight, std::abs(ball.y - 0.5f));
  if (!player->IsCollide() && flagWasOff_) ++flagOffOnTrack;
  flagWasOff_ = !player->IsCollide();
  // The ball's distance ahead of the camera, as the picture shows it: at a steady speed it
  // changes smoothly from frame to frame; coarse floats would make it jump.
  const bool steady = std::abs(velocity.z - lastSpeed_) < 0.2f;
  lastSpeed_ = velocity.z;
  if (!steady) gapsSeen_ = 0;
  gaps_[0] = gaps_[1];
  gaps_[1] = gaps_[2];
  gaps_[2] = ball.z - camera->Object().Position().z;
  if (++gapsSeen_ >= 3 && std::abs(gaps_[2] - 2.0f * gaps_[1] + gaps_[0]) > 0.01f) {
    ++jitteryFrames;
  }
}

// The process's resident memory, in bytes.
std::int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Hours of the bot's play, continuing after every game over, on the real physics world.
TEST(TenHourRunTest, TheBallKeepsGoingAndStaysExact) {
  testing::TempFolder folder;
  auto errors = std::make_shared<ErrorCounter>();
  ScopedLogSink scope(errors);
  Watch watch;
  const auto frames = static_cast<std::int64_t>(kHours * 3600.0 / kFrame);
  const std::vector<std::string> args = {"--autoplay", "--continue",
                                         "--frames",   std::to_string(frames),
                                         "--data-dir", (folder.Path() / "data").string(),
                                         "--summary",  (folder.Path() / "summary.json").string()};
  // Memory at the end of the first tenth (hour 1) and of the last frame.
  std::int64_t frame = 0;
  std::int64_t earlyResident = 0;
  std::int64_t lateResident = 0;
  const auto watchMemory = [&] {
    if (++frame == frames / 10) earlyResident = ResidentBytes();
    if (frame == frames) lateResident = ResidentBytes();
  };
  std::ostringstream messages;
  ASSERT_EQ(RunHeadless(args, messages,
                        [&](Engine& engine) {
                          watch.See(engine);
                          watchMemory();
                        }),
            0)
      << messages.str();
  EXPECT_EQ(messages.str(), "");

  EXPECT_LE(watch.longestRest, 2.0f) << "the ball was left at rest on the track";
  EXPECT_GT(watch.lowestBall, -20.0f) << "the ball fell through the track";
  EXPECT_LE(watch.longestGameOver, 62) << "every game over is continued";
  EXPECT_EQ(errors->count, 0) << errors->first;
#if ROLLWAY_WATCH_MEMORY
  EXPECT_LE(lateResident - earlyResident, 1 << 20) << "memory grows with the hours";
#endif

  EXPECT_EQ(watch.secondsOffTrack, 0) << "of " << watch.sampledSeconds << " seconds looked at";
  EXPECT_LT(watch.farthestZ, 4096.0f) << "floats there are exact to a few ten-thousandths";
  EXPECT_LT(watch.worstRestingHeight, 0.02f);
  EXPECT_LT(watch.flagOffOnTrack, watch.rollingFrames / 1000);
  EXPECT_LT(watch.jitteryFrames, watch.rollingFrames / 1000);

  // About 20 units a second: a long run goes far, and the summary counts the whole way.
  EXPECT_GT(watch.distance, kHours * 3600.0 * 10.0);
  auto summary = testing::ReadSummary(folder.Path() / "summary.json");
  EXPECT_NEAR(summary["ball"]["z"].get<double>(), watch.distance, watch.distance * 1e-3);
  EXPECT_GT(watch.gameOvers, 0);

  ::testing::Test::RecordProperty("distance", std::to_string(watch.distance));
  ::testing::Test::RecordProperty("game_overs", watch.gameOvers);
  ::testing::Test::RecordProperty("farthest_world_z", std::to_string(watch.farthestZ));
  ::testing::Test::RecordProperty("rolling_frames", std::to_string(watch.rollingFrames));
  ::testing::Test::RecordProperty("worst_resting_height", std::to_string(watch.worstRestingHeight));
  ::testing::Test::RecordProperty("flag_off_on_track", std::to_string(watch.flagOffOnTrack));
  ::testing::Test::RecordProperty("jittery_frames", std::to_string(watch.jitteryFrames));
  ::testing::Test::RecordProperty("longest_rest", std::to_string(watch.longestRest));
  ::testing::Test::RecordProperty("resident_early", std::to_string(earlyResident));
  ::testing::Test::RecordProperty("resident_late", std::to_string(lateResident));
}

}  // namespace
}  // namespace rollway
