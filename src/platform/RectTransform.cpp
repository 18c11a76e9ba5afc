/*
 * Works out where a UI element lies on the screen by recursion up the hierarchy: Layout and
 * PixelsPerUnit each ask the nearest ancestor with a RectTransform first, and a root starts from
 * the screen. Nothing is cached, so a call sees the current anchors, offsets and scales.
 */
#include "platform/RectTransform.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Toggle.h"

namespace rollway {

ImageRect ToImageRect(const ScreenRect& rect, const Screen& screen) {
  const Vector2 size = rect.Size();
  // Flips y: on a screen 600 high, a top edge at 500 becomes y = 100.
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

bool RectTransform::IsTapTarget() const {
  return Object().GetComponent<Button>() != nullptr || Object().GetComponent<Toggle>() != nullptr;
}

float RectTransform::PixelsPerUnit(const Screen& screen) const {
  const RectTransform* parent = ParentLayout(Object());
  return (parent != nullptr ? parent->PixelsPerUnit(screen) : screen.UiScale()) * scale;
}

RectTransform::Area RectTransform::Layout(const Screen& screen) const {
  const RectTransform* parentLayout = ParentLayout(Object());
  Area parent;
  if (parentLayout != nullptr) {
    parent = parentLayout->Layout(screen);
  } else {
    const Screen::Insets& safe = screen.safeArea;
    parent.rect = {{0.0f, 0.0f}, {screen.width, screen.height}};
    parent.inner = {{safe.left, safe.bottom},
                    {screen.width - safe.right, screen.height - safe.top}};
  }
  // Passes on both of the parent's rectangles, so inner keeps to the safe area under a stretched
  // root. The element's own scale changes nothing here but still reaches its children through
  // PixelsPerUnit.
  if (stretch) return parent;
  const float pixels = PixelsPerUnit(screen);
  const ScreenRect& room = parent.inner;
  const Vector2 anchorPoint{room.min.x + (room.max.x - room.min.x) * anchor.x,
                            room.min.y + (room.max.y - room.min.y) * anchor.y};
  const Vector2 centre = anchorPoint + offset * pixels;
  Vector2 half = size * (0.5f * pixels);
  // Only the page sets a minimum: the window and the runner look at no components for it.
  if (screen.minTapPixels > 0.0f && IsTapTarget()) {
    // Grows about the centre, each axis alone: with a minimum of 48, a 30 by 80 button becomes 48
    // by 80.
    half = {std::max(half.x, screen.minTapPixels * 0.5f),
            std::max(half.y, screen.minTapPixels * 0.5f)};
  }
  const ScreenRect placed{centre - half, centre + half};
  return {placed, placed};
}

}  // namespace rollway
