#pragma once

#include "platform/Component.h"
#include "platform/ParticleList.h"
#include "platform/Vector3.h"

namespace rollway {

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

  ParticleList particles;
  float emissionDebt = 0.0f;  // fractional particles owed to the next step
  bool warmed = false;

  // Component
  void OnOriginShift(Vector3 delta) override {
    for (float& x : particles.x) x += delta.x;
    for (float& y : particles.y) y += delta.y;
    for (float& z : particles.z) z += delta.z;
  }
};

}  // namespace rollway
