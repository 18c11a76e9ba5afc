/*
 * Copies the toggle's state onto the item's parts every frame, so no change event is needed; each
 * part is optional and skipped when null.
 */
#include "presentation/StoreItemLook.h"

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Notices.h"
#include "platform/Services.h"
#include "platform/Toggle.h"

namespace rollway {

void StoreItemLook::OnFrame() {
  const auto* toggle = Object().GetComponent<Toggle>();
  if (toggle == nullptr) return;
  const bool locked = !toggle->interactable;
  if (mark != nullptr) mark->SetActive(toggle->IsOn());
  if (lock != nullptr) lock->SetActive(locked);
  if (card != nullptr) card->color = toggle->IsOn() ? chosenCardColor : cardColor;
  // White leaves the picture's own colours unchanged, which also undoes the tint once the item is
  // unlocked.
  if (preview != nullptr) preview->color = locked ? lockedTint : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void StoreItemLook::OnPointerDown() {
  const auto* toggle = Object().GetComponent<Toggle>();
  // An empty lockedNotice makes a locked item silent.
  if (toggle != nullptr && !toggle->interactable && !lockedNotice.empty()) {
    Services::Require(Host().notices).Post(lockedNotice);
  }
}

}  // namespace rollway
