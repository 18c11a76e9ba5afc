/*
 * Turns raw engine draws into bounded integers and floats.
 */
#include "platform/Random.h"

#include "platform/MathUtil.h"

namespace rollway {

std::int32_t Random::Range(std::int32_t n) {
  if (n <= 0) return 0;
  // Rejection keeps every value equally likely.
  const auto bound = static_cast<std::uint32_t>(n);
  // The largest multiple of bound in reach: for n = 10 it is 4294967290, and the six draws from
  // there up are thrown back.
  const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  std::uint32_t draw = 0;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<std::int32_t>(draw % bound);
}

float Random::Value() {
  // 24 bits: a float holds each such integer exactly.
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  return static_cast<float>(engine_() & kSteps) / static_cast<float>(kSteps);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace rollway
