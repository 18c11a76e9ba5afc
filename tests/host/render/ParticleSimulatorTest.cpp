/*
 * Steps a ParticleSimulator by hand over the fixture's scene and checks which particles exist and
 * where they are. One test changes the set of systems between steps, the other the particles
 * within a single system.
 */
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
    // Starts the system empty, so the counts below are just the steps it has been given.
    system.prewarm = false;
    system.emissionRate = 60.0f;  // one a frame
    return system;
  }

  ParticleSimulator simulator_;
};

TEST_F(ParticleSimulatorTest, SystemsThatComeAndGoBetweenFramesAreSteppedFromTheNextFrameOn) {
  ParticleSystem& first = System();
  for (int i = 0; i < 3; ++i) simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(first.particles.Size(), 3u);

  // One more joins; the first goes out of play and then out of the scene.
  ParticleSystem& second = System();
  // An inactive system is passed over but keeps its particles: the first stays at three while the
  // second gains one.
  first.Object().SetActive(false);
  simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(second.particles.Size(), 1u);
  EXPECT_EQ(first.particles.Size(), 3u);
  GetScene().Destroy(first.Object());
  // Lets the destruction take effect before the next step; `first` must not be used after this.
  RunFrames(1);
  simulator_.Step(GetScene(), kFrame);
  EXPECT_EQ(second.particles.Size(), 2u);
}

TEST_F(ParticleSimulatorTest, ParticlesRetireAtTheirLifetimeAndTheRestMoveOnInOrder) {
  ParticleSystem& system = System();
  // No births, so the seven particles added by hand are the only ones.
  system.emissionRate = 0.0f;
  system.spinSpeed = 90.0f;
  // Retiring first, last, in a row and not at all: the survivors close up in order.
  const float lifetimes[] = {0.5f * kFrame, 1.0f, 2.0f, kFrame, kFrame, 3.0f, 0.0f};
  for (int i = 0; i < 7; ++i) {
    Particle particle;
    particle.position = {float(i), 0.0f, 0.0f};
    particle.velocity = {0.0f, float(i), 0.0f};
    particle.lifetime = lifetimes[i];
    system.particles.Add(particle);
  }
  simulator_.Step(GetScene(), kFrame);
  ASSERT_EQ(system.particles.Size(), 3u);
  // A particle goes once its age reaches its lifetime, so a lifetime of exactly kFrame retires
  // too. Indices 0, 3, 4 and 6 go, and each survivor's x still tells which one it was.
  const int survivors[] = {1, 2, 5};
  for (std::size_t k = 0; k < 3; ++k) {
    const Particle& particle = system.particles[k];
    const auto i = float(survivors[k]);
    EXPECT_EQ(particle.lifetime, lifetimes[survivors[k]]);
    EXPECT_EQ(particle.age, kFrame);
    EXPECT_EQ(particle.position, (Vector3{i, i * kFrame, 0.0f}));
    EXPECT_EQ(particle.spin, 90.0f * kFrame);
  }
}

}  // namespace
}  // namespace rollway
