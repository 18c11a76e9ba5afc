/*
 * Blends and compares numbers, vectors and colours. The vector and colour forms of Lerp go
 * component by component through the scalar one, so they clamp t as it does.
 */
#pragma once

#include <algorithm>

#include "platform/Color.h"
#include "platform/Vector3.h"

namespace rollway {

// The square of 1e-5 in single precision: the game's tolerance for "equal" vectors and colours.
inline constexpr float kApproxEqualSquared = 9.99999944e-11f;

constexpr float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// A t outside [0, 1] stops at an end: Lerp(2, 6, 1.5) gives 2 + 4 * 1 = 6.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

constexpr Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

constexpr bool ApproximatelyEqual(Vector3 a, Vector3 b) {
  // Comparing squares spares a square root.
  return (a - b).SquaredLength() < kApproxEqualSquared;
}

constexpr bool ApproximatelyEqual(Color a, Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < kApproxEqualSquared;
}

constexpr bool IsApproximatelyZero(Vector3 v) { return ApproximatelyEqual(v, Vector3::Zero()); }

}  // namespace rollway
