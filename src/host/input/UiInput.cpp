/*
 * Turns the first touch into pointer downs, a selection and clicks on buttons and toggles. Update
 * handles a press in two halves: Began remembers the widget under the finger, and Ended clicks it
 * if the finger is still over it. Press and PressNamed go through selection, pointer down and
 * click at once, without a touch. The remembered pointers own nothing, so IsAlive checks them
 * against the scene before they are used.
 */
#include "host/input/UiInput.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/Toggle.h"
#include "platform/TouchInput.h"
#include "platform/UiOrder.h"

namespace rollway {
namespace {

// The object's own widget or the nearest one above it: a button's label belongs to the button.
GameObject* WidgetOf(GameObject* object) {
  // A null object gives null, so the result of a HitAt that found nothing can be passed straight
  // in.
  for (GameObject* o = object; o != nullptr; o = o->Parent()) {
    if (UiInput::IsWidget(*o)) return o;
  }
  return nullptr;
}

bool IsInteractable(const GameObject& widget) {
  if (!widget.ActiveInHierarchy() || widget.IsDestroyed()) return false;
  if (const auto* button = widget.GetComponent<Button>()) return button->interactable;
  if (const auto* toggle = widget.GetComponent<Toggle>()) return toggle->interactable;
  return false;
}

bool TakesTouches(const GameObject& object) {
  // Widgets count even when they cannot be pressed, so a disabled button still covers what lies
  // under it.
  if (UiInput::IsWidget(object)) return true;
  const auto* image = object.GetComponent<Image>();
  return image != nullptr && image->raycastTarget && image->IsLive();
}

void Click(GameObject& widget) {
  if (auto* button = widget.GetComponent<Button>()) button->Click();
  if (auto* toggle = widget.GetComponent<Toggle>()) toggle->Click();
}

void PointerDown(GameObject& target) {
  for (const auto& component : target.Components()) {
    if (component->IsLive()) component->OnPointerDown();
  }
}

}  // namespace

bool UiInput::IsWidget(const GameObject& object) {
  return object.GetComponent<Button>() != nullptr || object.GetComponent<Toggle>() != nullptr;
}

Vector2 UiInput::TouchPointAtCentre(const GameObject& object) const {
  return screen_.ToTouchUnits(object.GetComponent<RectTransform>()->Rect(screen_).Center());
}

GameObject* UiInput::HitAt(Vector2 screenPoint) const {
  const std::vector<GameObject*> order = UiDrawOrder(scene_);
  // Walked from the end of the draw order, where the topmost object is, so the first match is the
  // answer.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* object = *it;
    if (!TakesTouches(*object)) continue;
    if (object->GetComponent<RectTransform>()->Rect(screen_).Contains(screenPoint)) return object;
  }
  return nullptr;
}

void UiInput::Update() {
  // Done before the early return, so that a frame without a touch also forgets objects that are
  // gone.
  if (!IsAlive(selected_)) selected_ = nullptr;
  if (!IsAlive(pressed_)) pressed_ = nullptr;
  if (touch_.TouchCount() <= 0) return;
  const Touch touch = touch_.GetTouch(0);
  const Vector2 point = screen_.ToPixels(touch.position);
  if (touch.phase == TouchPhase::Began) {
    GameObject* hit = HitAt(point);
    GameObject* widget = WidgetOf(hit);
    const bool usable = widget != nullptr && IsInteractable(*widget);
    // As a person's touch does: a touch that misses every widget clears the selection.
    selected_ = usable ? widget : nullptr;
    // The selection outlives the touch, while pressed_ lasts until the touch ends or is canceled.
    pressed_ = selected_;
    // A widget's picture or badge is the widget: one that cannot be pressed still hears it.
    if (hit != nullptr) PointerDown(widget != nullptr ? *widget : *hit);
  } else if (touch.phase == TouchPhase::Ended && pressed_ != nullptr) {
    GameObject* pressed = std::exchange(pressed_, nullptr);
    // Compared as widgets, not as hit objects: a touch that goes down on a button and lifts on its
    // label still clicks, one that lifts on another widget does not.
    if (WidgetOf(HitAt(point)) == pressed && IsInteractable(*pressed)) Click(*pressed);
  } else if (touch.phase == TouchPhase::Canceled) {
    pressed_ = nullptr;
  }
}

bool UiInput::Press(GameObject& object) {
  if (!IsInteractable(object)) return false;
  // Set before the handlers run, so they already see this object as the selected one.
  selected_ = &object;
  PointerDown(object);
  Click(object);
  return true;
}

bool UiInput::PressNamed(std::string_view name) {
  // Found first, pressed after: a click may add objects to the list being walked.
  GameObject* target = nullptr;
  for (const auto& object : scene_.Objects()) {
    if (object->Name() == name && IsInteractable(*object) && IsUncovered(*object)) {
      target = object.get();
      break;
    }
  }
  return target != nullptr && Press(*target);
}

bool UiInput::IsUncovered(const GameObject& widget) const {
  const auto* layout = widget.GetComponent<RectTransform>();
  // Tests the centre point alone: a widget covered just at its edge still counts as uncovered.
  return layout == nullptr || WidgetOf(HitAt(layout->Rect(screen_).Center())) == &widget;
}

GameObject* UiInput::SelectedElement() const { return IsAlive(selected_) ? selected_ : nullptr; }

// The pointer may be stale, so its address is compared but not followed until the object is known
// to be in the scene. While the scene's count of frees stays the same, a remembered address needs
// no new walk through the objects.
bool UiInput::IsAlive(const GameObject* object) const {
  if (object == nullptr) return false;
  const std::uint64_t frees = scene_.FreeCount();
  const auto known = [&](const Found& f) { return f.object == object && f.freeCount == frees; };
  if (std::ranges::none_of(found_, known)) {
    const auto& objects = scene_.Objects();
    if (std::ranges::none_of(objects, [&](const auto& o) { return o.get() == object; })) {
      return false;
    }
    // The older of the two makes room.
    Found& slot = found_[0].freeCount <= found_[1].freeCount ? found_[0] : found_[1];
    // With stamps 5 and 3 the second slot is refilled; with equal stamps, the first.
    slot = {object, frees};
  }
  return !object->IsDestroyed();
}

}  // namespace rollway
