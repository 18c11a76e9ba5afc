/*
 * Forwards a press to the bound action, dropping it when `interactable` is off or nothing is
 * bound.
 */
#include "platform/Button.h"

#include "platform/GameObject.h"
#include "platform/Image.h"

namespace rollway {

Image* Button::TargetImage() const { return Object().GetComponent<Image>(); }

void Button::Click() {
  if (interactable && onClick) onClick();
}

}  // namespace rollway
