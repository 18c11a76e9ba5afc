/*
 * Checks the two pieces that keep an endless track going: Ground, which jumps forward as the ball
 * passes, and Destroyer, which removes what enters its zone. Ground is run through frames with a
 * ball placed by hand, while Destroyer gets its contact directly, without physics.
 */
#include <gtest/gtest.h>

#include "gameplay/Destroyer.h"
#include "gameplay/Ground.h"
#include "platform/Collider.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class TrackTest : public testing::SceneFixture {};

TEST_F(TrackTest, GroundLeapfrogsAThirdOfItsLengthAheadOfTheBall) {
  GameObject* ball = nullptr;
  GameObject* piece = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    ball = &scene.CreateObject("Ball");
    piece = &scene.CreateObject("Ground");
    piece->SetPosition({1.0f, -0.5f, 100.0f});
    piece->AddComponent<Collider>().SetSize({5.0f, 1.0f, 30.0f});
    piece->AddComponent<Ground>().player = ball;
  });
  // The length comes from the collider's z size, so a third of it is 10 in the steps below.
  EXPECT_FLOAT_EQ(piece->GetComponent<Ground>()->Lenght(), 30.0f);

  struct Step {
    float ballZ;
    float pieceZ;
  };
  // The steps share one piece, and each starts from where the last left it. From 100 the limit is
  // 100 + 10 = 110, so a ball at 110 sends the piece to 110 + 10 = 120; only a ball at 130 or
  // beyond would move it again.
  const Step steps[] = {
      {109.9f, 100.0f},  // not yet a third past the middle
      {110.0f, 120.0f},  // exactly a third: jumps to a third ahead
      {50.0f, 120.0f},   // a ball going backwards never pulls it back
      {500.0f, 510.0f},  // a long leap in one frame lands a third ahead of the new place
  };
  for (const Step& step : steps) {
    ball->SetPosition({0.0f, 0.5f, step.ballZ});
    RunFrames(1);
    EXPECT_FLOAT_EQ(piece->Position().z, step.pieceZ) << "ball at " << step.ballZ;
    EXPECT_FLOAT_EQ(piece->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(piece->Position().y, -0.5f);
  }
}

TEST_F(TrackTest, DestroyerSparesProtectedNamesCaseSensitively) {
  struct Case {
    std::vector<std::string> protectedNames;
    std::string entering;
    bool removed;
  };
  // An object is spared if its name contains one of the protected names, in the same case: "Left
  // Wall" contains "Wall", "wall" does not. An empty list protects nothing.
  const Case cases[] = {
      {{"Wall"}, "Wall", false},
      {{"Wall"}, "Wall 2", false},
      {{"Wall"}, "Left Wall", false},
      {{"Wall"}, "wall", true},
      {{"Ground", "Wall"}, "Obstacle Block", true},
      {{}, "Ball", true},
      {{""}, "Anything", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entering);
    Relaunch();
    Destroyer* destroyer = nullptr;
    GameObject* entering = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& zone = scene.CreateObject("Destroyer");
      destroyer = &zone.AddComponent<Destroyer>();
      for (const std::string& name : c.protectedNames) {
        destroyer->indestructible.push_back(&scene.CreateObject(name));
      }
      // A separate object even when its name equals a protected one, so the match has to go by
      // name and not by identity.
      entering = &scene.CreateObject(c.entering);
    });
    // Cleared after loading, because the whole log is compared and must hold just the removal line
    // or nothing.
    ClearLog();
    destroyer->OnTriggerEnter(Contact{nullptr, entering, false});
    EXPECT_EQ(entering->IsDestroyed(), c.removed);
    EXPECT_EQ(LogLines(), c.removed ? std::vector<std::string>{"Destroyed: " + c.entering}
                                    : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace rollway
