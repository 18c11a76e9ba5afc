#include "platform/RectTransform.h"

#include "platform/GameObject.h"

namespace rollway {

ImageRect ToImageRect(const ScreenRect& rect, const Screen& screen) {
  const Vector2 size = rect.Size();
  return {rect.min.x, screen.height - rect.max.y, size.x, size.y};
}

namespace {

const RectTransform* ParentLayout(const GameObject& object) {
  for (const GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
    if (const auto* layout = up->GetComponent<RectTransform>()) return layout;
  }
  return nullptr;
}

}  // namespace

float RectTransform::PixelsPerUnit(const Screen& screen) const {
  const RectTransform* parent = ParentLayout(Object());
  return (parent != nullptr ? parent->PixelsPerUnit(screen) : screen.UiScale()) * scale;
}

ScreenRect RectTransform::Rect(const Screen& screen) const {
  const RectTransform* parentLayout = ParentLayout(Object());
  const ScreenRect parent = parentLayout != nullptr
                                ? parentLayout->Rect(screen)
                                : ScreenRect{{0.0f, 0.0f}, {screen.width, screen.height}};
  if (stretch) return parent;
  const float pixels = PixelsPerUnit(screen);
  const Vector2 anchorPoint{parent.min.x + (parent.max.x - parent.min.x) * anchor.x,
                            parent.min.y + (parent.max.y - parent.min.y) * anchor.y};
  const Vector2 centre = anchorPoint + offset * pixels;
  const Vector2 half = size * (0.5f * pixels);
  return {centre - half, centre + half};
}

}  // namespace rollway
