/*
 * Scrolls two materials with one TrailScroll and checks after each frame how far their texture
 * offsets have moved, then that destroying the object puts the offset back to zero.
 */
#include <gtest/gtest.h>

#include "presentation/TrailScroll.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class TrailScrollTest : public testing::SceneFixture {};

TEST_F(TrailScrollTest, OffsetsGrowAtTheirSpeedsAndResetOnDestruction) {
  auto moving = std::make_shared<Material>();
  auto still = std::make_shared<Material>();
  TrailScroll* scroll = nullptr;
  GetEngine().LoadScene([&](Scene& scene) {
    scroll = &scene.CreateObject("Trail").AddComponent<TrailScroll>();
    scroll->materials = {moving, still};
    scroll->speed = {{0.0f, 0.5f}, {0.0f, 0.0f}, {9.0f, 9.0f}};  // the extra speed is unused
  });
  float expectedY = 0.0f;
  for (int frame = 1; frame <= 5; ++frame) {
    RunFrames(1, 0.1f);
    // Summed in float, one frame at a time, because the exact comparison below would fail on a
    // last-bit difference that 0.05 times the frame number may have.
    expectedY += 0.5f * 0.1f;
    EXPECT_FLOAT_EQ(moving->mainTextureOffset.x, 0.0f);
    EXPECT_NEAR(moving->mainTextureOffset.y, 0.05f * static_cast<float>(frame), 1e-6f);
    EXPECT_EQ(moving->mainTextureOffset.y, expectedY);
    EXPECT_EQ(still->mainTextureOffset, (Vector2{0.0f, 0.0f}));
  }
  GetScene().Destroy(scroll->Object());
  RunFrames(1, 0.1f);
  EXPECT_EQ(moving->mainTextureOffset, (Vector2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace rollway
