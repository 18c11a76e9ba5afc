/*
 * Steps every live particle system once a frame: a prewarmed system is filled first, then the
 * particles already there age, move and retire, and last the new ones are emitted. The particles
 * live in their system's parallel lists, where one index means one particle in all of them, so a
 * removal has to treat each list alike. The simulator keeps only its random source, a cached list
 * of systems and a scratch list of retired indices.
 */
#include "host/render/ParticleSimulator.h"

#include <algorithm>

#include "host/engine/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

// One walk down every list that a step moves, which counts those past their lifetime: the
// lists never share memory, and saying so lets the walk take several particles at a time.
int Advance(std::size_t count, float deltaTime, float turn, float* __restrict x,
            float* __restrict y, float* __restrict z, const float* __restrict vx,
            const float* __restrict vy, const float* __restrict vz, float* __restrict age,
            const float* __restrict lifetime, float* __restrict spin) {
  int retiring = 0;
  for (std::size_t i = 0; i < count; ++i) {
    age[i] += deltaTime;
    // Tested after the age has grown, so a particle that reaches its lifetime in this very step is
    // counted. Move repeats the same test on the new ages and relies on the two agreeing.
    retiring += age[i] >= lifetime[i] ? 1 : 0;
    x[i] += vx[i] * deltaTime;
    y[i] += vy[i] * deltaTime;
    z[i] += vz[i] * deltaTime;
    spin[i] += turn;
  }
  return retiring;
}

}  // namespace

void ParticleSimulator::StepEachFrame(Engine& engine) {
  // The callback holds `this` and `engine` by address, so both must still exist whenever it runs.
  engine.OnEndOfFrame([this, &engine] { Step(engine.GetScene(), engine.GetClock().DeltaTime()); });
}

float ParticleSimulator::Between(float a, float b) {
  return a + (b - a) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

void ParticleSimulator::Emit(ParticleSystem& system, float age) {
  const Vector3 centre = system.Object().Position();
  const Vector3 half = system.boxSize * 0.5f;
  Particle particle;
  // Braced lists are evaluated left to right, so the random draws keep a fixed order. Adding or
  // moving a draw changes every particle after it for the same seed.
  particle.velocity = {Between(system.velocityMin.x, system.velocityMax.x),
                       Between(system.velocityMin.y, system.velocityMax.y),
                       Between(system.velocityMin.z, system.velocityMax.z)};
  // An emission with an age starts where constant velocity would have carried it by then: 2 units
  // a second and an age of 3 put it 6 units on from its starting point in the box.
  particle.position =
      centre +
      Vector3{Between(-half.x, half.x), Between(-half.y, half.y), Between(-half.z, half.z)} +
      particle.velocity * age;
  particle.size = Between(system.sizeMin, system.sizeMax);
  particle.lifetime = Between(system.lifetimeMin, system.lifetimeMax);
  // The age is drawn against the average lifetime and may exceed this particle's own. With an age
  // of 2.9 and a lifetime of 2, it becomes 1.98, so the particle is not born expired.
  particle.age = std::min(age, particle.lifetime * 0.99f);
  particle.spin = Between(0.0f, 360.0f);
  system.particles.Add(particle);
}

void ParticleSimulator::Move(ParticleList& particles, float deltaTime, float turn) {
  // Counted, not searched for: a count goes down the lists several particles at a time.
  const std::size_t count = particles.Size();
  const int retiring =
      Advance(count, deltaTime, turn, particles.x.data(), particles.y.data(), particles.z.data(),
              particles.vx.data(), particles.vy.data(), particles.vz.data(), particles.age.data(),
              particles.lifetime.data(), particles.spin.data());
  // Also guards the front() below, which needs at least one retired index.
  if (retiring == 0) return;  // most frames
  // A few retire at a time: each list closes up over them in runs between them.
  retiredScratch_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (particles.age[i] >= particles.lifetime[i]) retiredScratch_.push_back(i);
  }
  // Retiring 1 and 3 out of five copies item 2 to slot 1 and item 4 to slot 2, then erases from
  // slot 3. The survivors keep their order, and each list makes the same moves, so indices still
  // match.
  particles.ForEachList([this](std::vector<float>& list) {
    auto out = list.begin() + static_cast<std::ptrdiff_t>(retiredScratch_.front());
    for (std::size_t k = 0; k < retiredScratch_.size(); ++k) {
      const auto from = list.begin() + static_cast<std::ptrdiff_t>(retiredScratch_[k] + 1);
      const auto to = k + 1 < retiredScratch_.size()
                          ? list.begin() + static_cast<std::ptrdiff_t>(retiredScratch_[k + 1])
                          : list.end();
      out = std::copy(from, to, out);
    }
    list.erase(out, list.end());
  });
}

void ParticleSimulator::Step(const Scene& scene, float deltaTime) {
  if (&scene != listedScene_ || scene.ComponentChanges() != listedChanges_) {
    listedScene_ = &scene;
    listedChanges_ = scene.ComponentChanges();
    systems_ = scene.FindComponents<ParticleSystem>();
  }
  for (ParticleSystem* system : systems_) {
    if (!system->IsLive()) continue;
    // A negative maximum would turn into a huge count in the cast, so it is raised to 0 first.
    const auto limit = static_cast<std::size_t>(std::max(system->maxParticles, 0));
    if (system->prewarm && !system->warmed) {
      const float lifetime = (system->lifetimeMin + system->lifetimeMax) * 0.5f;
      // The number alive once births and deaths balance: 10 a second living 3 seconds on average
      // make 30.
      const auto steady = static_cast<std::size_t>(system->emissionRate * lifetime);
      for (std::size_t i = 0; i < std::min(steady, limit); ++i) Emit(*system, Between(0, lifetime));
    }
    // Set with or without prewarming, so switching `prewarm` on after the first step fills
    // nothing.
    system->warmed = true;
    Move(system->particles, deltaTime, system->spinSpeed * deltaTime);
    // Fractions of a particle carry over: 30 a second over 0.05 s adds 1.5, which emits one and
    // keeps 0.5. The debt is paid down at the limit too, so a full system saves up no burst for
    // later.
    system->emissionDebt += system->emissionRate * deltaTime;
    while (system->emissionDebt >= 1.0f) {
      system->emissionDebt -= 1.0f;
      if (system->particles.Size() < limit) Emit(*system, 0.0f);
    }
  }
}

}  // namespace rollway
