#pragma once

#include <optional>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Quaternion.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace rollway {

class Scene;
struct Screen;

// A circle on the screen, in pixels, y growing upwards from the bottom-left corner.
struct ScreenCircle {
  Vector2 centre;
  float radius = 0.0f;
};

// A view into the scene from its object, looking along the object's forward axis. The main
// camera is the first live one; the screen is cleared to its background, which the fog fades to.
class Camera final : public Component {
 public:
  Color backgroundColor{0.2f, 0.2f, 0.3f, 1.0f};
  float fieldOfView = 60.0f;  // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 200.0f;
  float fogStart = 60.0f;
  float fogEnd = 150.0f;

  // The first live camera, or none.
  static Camera* Main(const Scene& scene);

  // Where the camera stands and how it is turned, as of the call: for many points at once.
  struct Eye {
    Vector3 position;
    Quaternion inverseRotation;
    Vector3 ToView(Vector3 world) const { return inverseRotation.Rotate(world - position); }
  };
  Eye CurrentEye() const;
  // A world point in the camera's own axes: x right, y up, z the depth ahead of it.
  Vector3 ToView(Vector3 world) const { return CurrentEye().ToView(world); }
  // A point in the camera's axes to screen pixels; none at or behind the near plane.
  std::optional<Vector2> ViewToScreen(Vector3 view, const Screen& screen) const;
  // The smallest circle around a sphere's picture; none when any of it is behind the near plane.
  std::optional<ScreenCircle> SphereToScreen(Vector3 centre, float radius,
                                             const Screen& screen) const;
};

}  // namespace rollway
