/*
 * Shifts the scene back once the target reaches the threshold.
 */
#include "gameplay/FloatingOrigin.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace rollway {

void FloatingOrigin::OnFrame() {
  if (target == nullptr || step <= 0.0f) return;
  const float z = target->Position().z;
  if (z < threshold) return;
  // With step 10 and z 1003, back is 1000, leaving 3.
  const float back = std::floor(z / step) * step;
  shifted_ += back;
  SceneGraph().ShiftOrigin({0.0f, 0.0f, -back});
}

}  // namespace rollway
