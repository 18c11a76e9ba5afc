#include "platform/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Screen.h"

namespace rollway {
namespace {

float TanHalf(float degrees) { return std::tan(degrees * std::numbers::pi_v<float> / 360.0f); }

// The tangents of the two lines from the eye that touch a circle of the given radius round a
// point at (side, depth) in one plane through the eye.
std::pair<float, float> TangentSlopes(float side, float depth, float radius) {
  const float distance = std::hypot(side, depth);
  const float centre = std::atan2(side, depth);
  const float spread = std::asin(std::min(1.0f, radius / distance));
  return {std::tan(centre - spread), std::tan(centre + spread)};
}

}  // namespace

Camera* Camera::Main(const Scene& scene) {
  for (Camera* camera : scene.FindComponents<Camera>()) {
    if (camera->IsLive()) return camera;
  }
  return nullptr;
}

Camera::Eye Camera::CurrentEye() const {
  const GameObject& eye = Object();
  return {eye.Position(), eye.Rotation().Inverse()};
}

std::optional<Vector2> Camera::ViewToScreen(Vector3 view, const Screen& screen) const {
  if (view.z <= nearClipPlane || screen.height <= 0.0f) return std::nullopt;
  const float tanY = TanHalf(fieldOfView);
  const float tanX = tanY * screen.width / screen.height;
  return Vector2{(view.x / (view.z * tanX) + 1.0f) * 0.5f * screen.width,
                 (view.y / (view.z * tanY) + 1.0f) * 0.5f * screen.height};
}

std::optional<ScreenCircle> Camera::SphereToScreen(Vector3 centre, float radius,
                                                   const Screen& screen) const {
  const Vector3 view = ToView(centre);
  if (view.z - radius <= nearClipPlane || screen.height <= 0.0f) return std::nullopt;
  const std::optional<Vector2> middle = ViewToScreen(view, screen);
  // The exact sideways and vertical extents of the picture, which perspective stretches
  // towards the edges of the screen.
  const float tanY = TanHalf(fieldOfView);
  const float tanX = tanY * screen.width / screen.height;
  const auto [left, right] = TangentSlopes(view.x, view.z, radius);
  const auto [bottom, top] = TangentSlopes(view.y, view.z, radius);
  const auto toX = [&](float slope) { return (slope / tanX + 1.0f) * 0.5f * screen.width; };
  const auto toY = [&](float slope) { return (slope / tanY + 1.0f) * 0.5f * screen.height; };
  const float reach = std::max({middle->x - toX(left), toX(right) - middle->x,
                                middle->y - toY(bottom), toY(top) - middle->y});
  return ScreenCircle{*middle, reach};
}

}  // namespace rollway
