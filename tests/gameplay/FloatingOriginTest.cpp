#include <gtest/gtest.h>

#include "core/ImmortalVariables.h"
#include "gameplay/FloatingOrigin.h"
#include "gameplay/PlayerManager.h"
#include "scene/SceneZero.h"
#include "scene/Tuning.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

struct Played {
  std::vector<double> distances;   // the ball's, along the course, frame by frame
  std::vector<bool> onGround;      // its ground flag
  std::vector<std::string> lines;  // the log, but for the places that spawns print
  double shifted = 0.0;
};

// The game scene, running, the ball rolling on with no one steering: obstacles hit it, stars
// are taken, the course is laid out ahead.
class FloatingOriginTest : public testing::SceneFixture {
 protected:
  // Seven and a half seconds: floats round differently once the world has moved, and a hit soon
  // turns a millionth into a different bounce; before that the runs are the same.
  static constexpr int kFrames = 450;

  Played Play(float threshold) {
    ImmortalVariables::isLevelRestarted = true;
    GetEngine().LoadScene(BuildSceneZero);
    auto& origin = *GetScene().FindComponent<FloatingOrigin>();
    origin.threshold = threshold;
    const auto& player = *GetScene().FindComponent<PlayerManager>();
    ClearLog();
    Played run;
    for (int frame = 0; frame < kFrames; ++frame) {
      RunFrames(1);
      run.distances.push_back(player.Object().Position().z + origin.Shifted());
      run.onGround.push_back(player.IsCollide());
    }
    run.shifted = origin.Shifted();
    for (const std::string& line : LogLines()) {
      run.lines.push_back(line.starts_with("Spawned: ") ? line.substr(0, line.find(" (")) : line);
    }
    return run;
  }
};

TEST_F(FloatingOriginTest, TheGamePlaysTheSameWhenTheWorldMovesBack) {
  const Played still = Play(1e9f);
  Relaunch();
  const Played moved = Play(tuning::kCourseStep);  // back by a step at every step
  EXPECT_EQ(still.shifted, 0.0);
  EXPECT_GE(moved.shifted, 5.0 * tuning::kCourseStep);

  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_NEAR(moved.distances[frame], still.distances[frame], 1e-3) << "frame " << frame;
    ASSERT_EQ(moved.onGround[frame], still.onGround[frame]) << "frame " << frame;
  }
  EXPECT_EQ(moved.lines, still.lines) << "the same events, pieces, hits and stars, in order";
}

}  // namespace
}  // namespace rollway
