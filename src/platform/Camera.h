#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

class Scene;

// A view into the scene from its object, looking along the object's forward axis. The main
// camera is the first live one; the screen is cleared to its background, which the fog fades to.
class Camera : public Component {
 public:
  Color backgroundColor{0.2f, 0.2f, 0.3f, 1.0f};
  float fieldOfView = 60.0f;  // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 200.0f;
  float fogStart = 60.0f;
  float fogEnd = 150.0f;

  // The first live camera, or none.
  static Camera* Main(const Scene& scene);
};

}  // namespace rollway
