/*
 * Drives a Spawner frame by frame in a small built scene and reads its results from the log, from
 * its own position and from PrevPos(). Make() builds the template, the root and the spawner and
 * stops the clock, so a piece appears because of where the spawner stands and not because time
 * runs. The tests then run one frame for the start-up fill, move the object by hand and compare
 * the "Spawned: " lines. Log lines add up, so a test clears the log before the part it wants to
 * judge.
 */
#include <gtest/gtest.h>

#include "gameplay/Spawner.h"
#include "platform/TextForm.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class SpawnerTest : public testing::SceneFixture {
 protected:
  // The root gets a height, a depth and a turn that no expected piece shows, so a spawner that
  // took more than x from it would fail. The returned reference belongs to the scene just loaded;
  // a caller that relaunches has to call this again.
  Spawner& Make(float startZ, float step, Vector3 templateAt = {}, float rootX = 0.0f) {
    Spawner* spawner = nullptr;
    GetEngine().LoadScene([&](Scene& scene) {
      GameObject& piece = scene.CreateTemplate("Piece");
      piece.SetPosition(templateAt);
      piece.SetRotation(Quaternion::AngleAxis(30, Vector3::Up()));
      GameObject& root = scene.CreateObject("Root");
      root.SetPosition({rootX, 7.0f, 900.0f});
      root.SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));
      GameObject& object = scene.CreateObject("Spawner");
      object.SetPosition({5.0f, 0.5f, startZ});
      spawner = &object.AddComponent<Spawner>();
      spawner->templates = {&piece};
      spawner->roots = {&root};
      spawner->step = step;
    });
    GetClock().SetTimeScale(0.0f);
    return *spawner;
  }
  std::vector<std::string> Spawned() {
    std::vector<std::string> lines;
    for (const auto& line : LogLines()) {
      if (line.starts_with("Spawned: ")) lines.push_back(line);
    }
    return lines;
  }
};

// The fill walks from 0 in whole steps while it is short of the starting place, and leaves the
// spawner at the last stop. From 100 with step 20 it stops at 80, as 100 is not short of 100; from
// 101 it also takes 100.
TEST_F(SpawnerTest, PreFillsUpToItsStartingPlace) {
  struct Case {
    float z0;
    std::vector<float> spawnedAt;
    float endsAt;
  };
  const Case cases[] = {
      {-5.0f, {}, -5.0f},  // at or behind the start: no pass at all
      {0.0f, {}, 0.0f},
      {15.0f, {}, 0.0f},  // one pass, at 0, which spawns nothing
      {20.0f, {}, 0.0f},
      {100.0f, {20, 40, 60, 80}, 80.0f},
      {101.0f, {20, 40, 60, 80, 100}, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z0);
    Relaunch();
    ClearLog();
    Spawner& spawner = Make(c.z0, 20.0f);
    RunFrames(1);
    std::vector<std::string> expected;
    for (float z : c.spawnedAt) expected.push_back("Spawned: Piece (0, 0.5, " + ToText(z) + ")");
    EXPECT_EQ(Spawned(), expected);
    EXPECT_EQ(spawner.Object().Position().z, c.endsAt);
    EXPECT_EQ(spawner.PrevPos(), c.spawnedAt.empty() ? 0.0f : c.spawnedAt.back());
  }
}

// Starting behind 0 skips the fill, so PrevPos() is 0 and the first piece is due at 20: 19.9 is
// too early.
TEST_F(SpawnerTest, SpawnsOnceAStepAndCarriesTheRestForward) {
  Spawner& spawner = Make(-1.0f, 20.0f);
  RunFrames(1);
  GameObject& object = spawner.Object();
  object.SetPosition({5, 0.5f, 19.9f});
  RunFrames(1);
  EXPECT_TRUE(Spawned().empty());
  object.SetPosition({5, 0.5f, 20.0f});
  RunFrames(1);
  ClearLog();
  // From prevPos + 0.9 step to prevPos + 2.5 steps in one frame: one piece, no making up.
  object.SetPosition({5, 0.5f, 38.0f});
  RunFrames(1);
  object.SetPosition({5, 0.5f, 70.0f});
  RunFrames(1);
  EXPECT_EQ(Spawned(), std::vector<std::string>{"Spawned: Piece (0, 0.5, 70)"});
  // The mark moves to the place of the spawn, 70, and not to 60, the last whole step from 20.
  EXPECT_EQ(spawner.PrevPos(), 70.0f);
}

// The template's place acts as an offset from the spawner in y and z: 0.5 + 1 = 1.5 and 40 + 2 =
// 42. The x is the root's -2, and the template's own 3 is ignored.
TEST_F(SpawnerTest, PlacesTheCopyAtTheRootsXWithTheTemplatesRotation) {
  Spawner& spawner = Make(-1.0f, 20.0f, {3, 1, 2}, -2.0f);
  RunFrames(1);
  spawner.Object().SetPosition({0, 0.5f, 40});
  RunFrames(1);
  EXPECT_EQ(Spawned(), std::vector<std::string>{"Spawned: Piece (-2, 1.5, 42)"});
  GameObject& root = *GetScene().Find("Root");
  ASSERT_EQ(root.Children().size(), 1u);
  GameObject& copy = *root.Children().front();
  EXPECT_NEAR(copy.Position().x, -2.0f, 1e-4f);
  EXPECT_NEAR(copy.Position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(copy.Position().z, 42.0f, 1e-4f);
  const Quaternion rotation = copy.Rotation();
  const Quaternion expected = Quaternion::AngleAxis(30, Vector3::Up());
  EXPECT_NEAR(rotation.y, expected.y, 1e-5f);
  EXPECT_NEAR(rotation.w, expected.w, 1e-5f);
}

TEST_F(SpawnerTest, AnUnusableConfigurationReportsOnceAndSpawnsNothing) {
  struct Case {
    float step;
    bool templates;
  };
  for (const Case& c : {Case{0.0f, true}, Case{-3.0f, true}, Case{20.0f, false}}) {
    Relaunch();
    ClearLog();
    Spawner& spawner = Make(100.0f, c.step);
    if (!c.templates) spawner.templates.clear();
    // Several frames, since a report repeated on each frame would pass with one.
    RunFrames(3);
    EXPECT_TRUE(Spawned().empty());
    const auto lines = LogLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.starts_with("Spawner 'Spawner'"); }),
        1);
  }
}

}  // namespace
}  // namespace rollway
