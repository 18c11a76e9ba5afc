#pragma once

#include <cstdint>
#include <string_view>

#include "platform/UiSelection.h"
#include "platform/Vector2.h"

namespace rollway {

class Scene;
class TouchInput;
struct Screen;

// The UI toolkit's input: hit-tests the first touch against the widgets, tells the touched one
// of its pointer down, clicks it when the touch ends on it, and keeps the selected element.
class UiInput final : public UiSelection {
 public:
  UiInput(Scene& scene, const TouchInput& touch, const Screen& screen)
      : scene_(scene), touch_(touch), screen_(screen) {}

  // Host only: once per frame, after the touch source has taken the frame's touches.
  void Update();
  // Whether the object is itself a widget: a button or a toggle.
  static bool IsWidget(const GameObject& object);
  // A person's click on the object's widget. False when it has no active, interactable one.
  bool Press(GameObject& object);
  // Press as a finger could: on the first object of that name whose widget is active,
  // interactable and not covered by another that takes touches (a screen opened over it).
  bool PressNamed(std::string_view name);
  GameObject* SelectedElement() const override;
  // Where a touch lands on the centre of the object's rect, in touch units.
  Vector2 TouchPointAtCentre(const GameObject& object) const;
  // The topmost object under a point in screen pixels that takes touches, if any.
  GameObject* HitAt(Vector2 screenPoint) const;

 private:
  bool IsAlive(const GameObject* object) const;
  bool IsUncovered(const GameObject& widget) const;

  Scene& scene_;
  const TouchInput& touch_;
  const Screen& screen_;
  GameObject* selected_ = nullptr;
  GameObject* pressed_ = nullptr;
  // Objects last found in the scene, with its count of frees then: until that count goes up
  // they are still there, destroyed or not.
  struct Found {
    const GameObject* object = nullptr;
    std::uint64_t freeCount = 0;
  };
  mutable Found found_[2];
};

}  // namespace rollway
