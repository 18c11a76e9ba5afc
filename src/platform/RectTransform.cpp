#include "platform/RectTransform.h"

#include "platform/GameObject.h"

namespace rollway {

ImageRect ToImageRect(const ScreenRect& rect, const Screen& screen) {
  const Vector2 size = rect.Size();
  return {rect.min.x, screen.height - rect.max.y, size.x, size.y};
}

ScreenRect RectTransform::Rect(const Screen& screen) const {
  ScreenRect parent{{0.0f, 0.0f}, {screen.width, screen.height}};
  for (const GameObject* up = Object().Parent(); up != nullptr; up = up->Parent()) {
    if (const auto* layout = up->GetComponent<RectTransform>()) {
      parent = layout->Rect(screen);
      break;
    }
  }
  if (stretch) return parent;
  const float scale = screen.UiScale();
  const Vector2 anchorPoint{parent.min.x + (parent.max.x - parent.min.x) * anchor.x,
                            parent.min.y + (parent.max.y - parent.min.y) * anchor.y};
  const Vector2 centre = anchorPoint + offset * scale;
  const Vector2 half = size * (0.5f * scale);
  return {centre - half, centre + half};
}

}  // namespace rollway
