/*
 * Carries vectors and rotations between the platform's types and Bullet's, component by component,
 * with no change of axes, sign or scale.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

namespace rollway {

inline btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }

// Bullet's constructor takes w last.
inline btQuaternion ToBullet(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

inline Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline Quaternion FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Axis by axis: (1, 2, 3) and (2, 0, 1) give (2, 0, 3).
inline Vector3 Multiply(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace rollway
