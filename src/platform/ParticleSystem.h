#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace rollway {

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
  float spin = 0.0f;  // degrees about the particle's own up axis
};

// Emits particles in a box around its object and moves them in game time; the host runs the
// simulation, a ParticleRenderer on the same object draws them.
class ParticleSystem final : public Component {
 public:
  float emissionRate = 10.0f;  // particles per second
  int maxParticles = 100;
  Vector3 boxSize{10.0f, 10.0f, 10.0f};
  Vector3 velocityMin;
  Vector3 velocityMax;
  float sizeMin = 1.0f;
  float sizeMax = 1.0f;
  float lifetimeMin = 5.0f;
  float lifetimeMax = 5.0f;
  float spinSpeed = 0.0f;  // degrees per second
  // Fills the system on its first step, as if it had been running for a lifetime.
  bool prewarm = true;

  std::vector<Particle> particles;
  float emissionDebt = 0.0f;  // fractional particles owed to the next step
  bool warmed = false;

  // Component
  void OnOriginShift(Vector3 delta) override {
    for (Particle& particle : particles) particle.position += delta;
  }
};

}  // namespace rollway
