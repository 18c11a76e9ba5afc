#include <gtest/gtest.h>

#include "host/render/ParticleSimulator.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class ParticleSimulatorTest : public testing::SceneFixture {
 protected:
  ParticleSystem& System() {
    auto& system = GetScene().CreateObject("Particles").AddComponent<ParticleSystem>();
    system.prewarm = false;
    system.emissionRate = 60.0f;  // one a frame
    return system;
  }

  ParticleSimulator simulator_;
};

TEST_F(ParticleSimulatorTest, SystemsThatComeAndGoBetweenFramesAreSteppedFromTheNextFrameOn) {
  ParticleSystem& first = System();
  for (int i = 0; i < 3; ++i) simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(first.particles.size(), 3u);

  // One more joins; the first goes out of play and then out of the scene.
  ParticleSystem& second = System();
  first.Object().SetActive(false);
  simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(second.particles.size(), 1u);
  EXPECT_EQ(first.particles.size(), 3u);
  GetScene().Destroy(first.Object());
  RunFrames(1);
  simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(second.particles.size(), 2u);
}

}  // namespace
}  // namespace rollway
