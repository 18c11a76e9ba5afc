#pragma once

#include <random>

namespace rollway {

class Scene;
class ParticleSystem;

// Emits, moves and retires the particles of every live ParticleSystem. Its own random source
// keeps the game's draws, and so a seeded run, the same with or without particles.
class ParticleSimulator {
 public:
  void Step(const Scene& scene, float deltaTime);

 private:
  void Emit(ParticleSystem& system, float age);
  float Between(float a, float b);

  std::mt19937 random_{12345};
};

}  // namespace rollway
