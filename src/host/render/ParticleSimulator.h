#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace rollway {

class Engine;
class Scene;
class ParticleSystem;
struct ParticleList;

// Emits, moves and retires the particles of every live ParticleSystem. Its own random source
// keeps the game's draws, and so a seeded run, the same with or without particles.
class ParticleSimulator {
 public:
  // Steps the particles at the end of each of the engine's frames, for as long as both live.
  void StepEachFrame(Engine& engine);
  void Step(const Scene& scene, float deltaTime);

 private:
  void Emit(ParticleSystem& system, float age);
  // Ages and moves the particles by a step, and retires those past their lifetime.
  void Move(ParticleList& particles, float deltaTime, float turn);
  float Between(float a, float b);

  std::mt19937 random_{12345};
  // The scene's particle systems, looked up again only when its components change.
  const Scene* listedScene_ = nullptr;
  std::uint64_t listedChanges_ = 0;
  std::vector<ParticleSystem*> systems_;
  std::vector<std::size_t> retiredScratch_;
};

}  // namespace rollway
