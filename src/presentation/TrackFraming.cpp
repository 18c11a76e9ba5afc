/*
 * Sets the camera's vertical field of view from the eight corners of a box around the target. Each
 * corner is moved into eye space, and the widest half-angle tangent decides the view.
 */
#include "presentation/TrackFraming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Services.h"

namespace rollway {

void TrackFraming::OnAfterFrame() {
  auto* camera = Object().GetComponent<Camera>();
  const Screen& screen = Services::Require(Host().screen);
  if (camera == nullptr || target == nullptr || screen.width <= 0.0f || screen.height <= 0.0f) {
    return;
  }
  const float aspect = screen.width / screen.height;
  const float z = target->Position().z;
  // The tangent of half the vertical view that each corner of the box needs.
  const Camera::Eye eye = camera->CurrentEye();
  float needed = 0.0f;
  for (const float x : {-halfWidth, halfWidth}) {
    for (const float y : {lowest, highest}) {
      for (const float dz : {-reach, reach}) {
        const Vector3 view = eye.ToView({x, y, z + dz});
        // A corner at or behind the near plane has no usable depth to divide by.
        if (view.z <= camera->nearClipPlane) continue;
        needed =
            std::max({needed, std::abs(view.x) / (view.z * aspect), std::abs(view.y) / view.z});
      }
    }
  }
  // Doubles the half angle and converts it to degrees: `needed` 1 gives 90.
  constexpr float kDegrees = 360.0f / std::numbers::pi_v<float>;
  camera->fieldOfView = std::clamp(std::atan(needed) * kDegrees, minFieldOfView, maxFieldOfView);
}

}  // namespace rollway
