#include <gtest/gtest.h>

#include "core/ImmortalVariables.h"
#include "gameplay/FloatingOrigin.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/Spawner.h"
#include "platform/RigidBody.h"
#include "scene/SceneZero.h"
#include "scene/Tuning.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

struct Outcome {
  double distance;
  float speedZ;
  float attempts;
  int spawned;
  std::vector<std::string> lines;  // the log, but for the places that spawns print
};

// The game scene, running, the ball rolling straight on with no one steering: obstacles hit
// it, stars are taken, the course is laid out ahead.
class FloatingOriginTest : public testing::SceneFixture {
 protected:
  Outcome Play(float threshold) {
    ImmortalVariables::isLevelRestarted = true;
    GetEngine().LoadScene(BuildSceneZero);
    GetScene().FindComponent<FloatingOrigin>()->threshold = threshold;
    ClearLog();
    RunFrames(900);
    const auto* origin = GetScene().FindComponent<FloatingOrigin>();
    const auto* player = GetScene().FindComponent<PlayerManager>();
    Outcome outcome{player->Object().Position().z + origin->Shifted(),
                    player->Object().GetComponent<RigidBody>()->Velocity().z,
                    player->attempts,
                    0,
                    {}};
    for (const std::string& line : LogLines()) {
      if (line.starts_with("Spawned: ")) {
        ++outcome.spawned;
        outcome.lines.push_back(line.substr(0, line.find(" (")));
      } else {
        outcome.lines.push_back(line);
      }
    }
    return outcome;
  }
};

TEST_F(FloatingOriginTest, TheGamePlaysTheSameWhenTheWorldMovesBack) {
  const Outcome still = Play(1e9f);
  ASSERT_GT(still.distance, 200.0f) << "the run went far enough to be shifted several times";
  Relaunch();
  const Outcome shifted = Play(3.0f * tuning::kCourseStep);
  EXPECT_GT(GetScene().FindComponent<FloatingOrigin>()->Shifted(), 150.0);
  EXPECT_LT(GetScene().FindComponent<PlayerManager>()->Object().Position().z, 60.0f);

  EXPECT_NEAR(shifted.distance, still.distance, 0.01);
  EXPECT_NEAR(shifted.speedZ, still.speedZ, 0.01f);
  EXPECT_EQ(shifted.attempts, still.attempts);
  EXPECT_EQ(shifted.spawned, still.spawned);
  EXPECT_EQ(shifted.lines, still.lines) << "the same events, pieces, hits and stars, in order";
}

}  // namespace
}  // namespace rollway
