#pragma once

#include <cstdint>
#include <random>

namespace rollway {

// The game's one random source. Same seed, same draws, on any machine: the draws are built
// from the raw engine output rather than from the library's distributions.
class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  // An integer in [0, n); 0 when n is not positive.
  std::int32_t Range(std::int32_t n);
  // A float in [0, 1], both ends included.
  float Value();
  // A float in [a, b], both ends included.
  float Range(float a, float b);

 private:
  std::mt19937 engine_;
};

}  // namespace rollway
