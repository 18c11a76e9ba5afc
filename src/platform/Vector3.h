/*
 * Three floats with constexpr arithmetic, where the compound operators and the squared length are
 * built on the plain operators and the dot product.
 */
#pragma once

namespace rollway {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  // These directions fix the axes: forward is +z, up is +y and left is -x, so right is +x.
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr float Dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
  // Avoids a square root, so compare it with a squared limit: (1, 2, 2) gives 9 for a length of 3.
  constexpr float SquaredLength() const { return Dot(*this); }

  // Exact comparison; use ApproximatelyEqual for the game's tolerant equality.
  constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace rollway
