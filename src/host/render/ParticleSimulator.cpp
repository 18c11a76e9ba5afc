#include "host/render/ParticleSimulator.h"

#include <algorithm>

#include "host/engine/Engine.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"

namespace rollway {

void ParticleSimulator::StepEachFrame(Engine& engine) {
  engine.OnEndOfFrame([this, &engine] { Step(engine.GetScene(), engine.GetClock().DeltaTime()); });
}

float ParticleSimulator::Between(float a, float b) {
  return a + (b - a) * std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

void ParticleSimulator::Emit(ParticleSystem& system, float age) {
  const Vector3 centre = system.Object().Position();
  const Vector3 half = system.boxSize * 0.5f;
  Particle particle;
  particle.velocity = {Between(system.velocityMin.x, system.velocityMax.x),
                       Between(system.velocityMin.y, system.velocityMax.y),
                       Between(system.velocityMin.z, system.velocityMax.z)};
  particle.position =
      centre +
      Vector3{Between(-half.x, half.x), Between(-half.y, half.y), Between(-half.z, half.z)} +
      particle.velocity * age;
  particle.size = Between(system.sizeMin, system.sizeMax);
  particle.lifetime = Between(system.lifetimeMin, system.lifetimeMax);
  particle.age = std::min(age, particle.lifetime * 0.99f);
  particle.spin = Between(0.0f, 360.0f);
  system.particles.push_back(particle);
}

void ParticleSimulator::Step(const Scene& scene, float deltaTime) {
  if (&scene != listedScene_ || scene.ComponentChanges() != listedChanges_) {
    listedScene_ = &scene;
    listedChanges_ = scene.ComponentChanges();
    systems_ = scene.FindComponents<ParticleSystem>();
  }
  for (ParticleSystem* system : systems_) {
    if (!system->IsLive()) continue;
    const auto limit = static_cast<std::size_t>(std::max(system->maxParticles, 0));
    if (system->prewarm && !system->warmed) {
      const float lifetime = (system->lifetimeMin + system->lifetimeMax) * 0.5f;
      const auto steady = static_cast<std::size_t>(system->emissionRate * lifetime);
      for (std::size_t i = 0; i < std::min(steady, limit); ++i) Emit(*system, Between(0, lifetime));
    }
    system->warmed = true;
    // One pass moves the living and closes up over the retired.
    const float turn = system->spinSpeed * deltaTime;
    std::vector<Particle>& particles = system->particles;
    auto kept = particles.begin();
    for (Particle& particle : particles) {
      particle.age += deltaTime;
      if (particle.age >= particle.lifetime) continue;
      particle.position += particle.velocity * deltaTime;
      particle.spin += turn;
      if (&*kept != &particle) *kept = particle;
      ++kept;
    }
    particles.erase(kept, particles.end());
    system->emissionDebt += system->emissionRate * deltaTime;
    while (system->emissionDebt >= 1.0f) {
      system->emissionDebt -= 1.0f;
      if (system->particles.size() < limit) Emit(*system, 0.0f);
    }
  }
}

}  // namespace rollway
