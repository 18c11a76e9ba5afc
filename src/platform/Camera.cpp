#include "platform/Camera.h"

#include "platform/Scene.h"

namespace rollway {

Camera* Camera::Main(const Scene& scene) {
  for (Camera* camera : scene.FindComponents<Camera>()) {
    if (camera->IsLive()) return camera;
  }
  return nullptr;
}

}  // namespace rollway
