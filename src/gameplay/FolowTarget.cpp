/*
 * Records the offset from the target at creation, then after each frame moves the object to target
 * plus offset, directly or through SmoothDamp, whose velocity persists in the component.
 */
#include "gameplay/FolowTarget.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/GameObject.h"

namespace rollway {

void FolowTarget::OnCreate() { offset_ = Object().Position() - target->Position(); }

void FolowTarget::OnAfterFrame() {
  const Vector3 c = Object().Position();
  const Vector3 t = target->Position();
  // A locked axis takes the object's own coordinate and a zero offset, so its goal equals its
  // current value.
  const Vector3 base{lockX ? c.x : t.x, lockY ? c.y : t.y, lockZ ? c.z : t.z};
  const Vector3 offset{lockX ? 0.0f : offset_.x, lockY ? 0.0f : offset_.y,
                       lockZ ? 0.0f : offset_.z};
  const Vector3 goal = base + offset;
  if (damping == 0.0f) {
    Object().SetPosition(goal);
  } else {
    Object().SetPosition(SmoothDamp(c, goal, velocity_, damping, Time().DeltaTime()));
  }
}

Vector3 SmoothDamp(Vector3 current, Vector3 goal, Vector3& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x): for x = 1 it gives 1 / 2.715, about 0.368.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 delta = current - goal;
  const Vector3 s = (velocity + delta * omega) * dt;
  velocity = (velocity - s * omega) * e;
  Vector3 result = (current - delta) + (delta + s) * e;
  // Positive when the step overshoots: from 0 towards 10, a result of 11 gives 10 * 1.
  if ((goal - current).Dot(result - goal) > 0.0f) {
    result = goal;
    // Passing the goal stops the motion; guard a paused frame, where dt is 0.
    velocity = dt > 0.0f ? (result - goal) * (1.0f / dt) : Vector3::Zero();
  }
  return result;
}

}  // namespace rollway
