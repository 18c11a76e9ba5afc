/*
 * Lowers an image's alpha from its initial value to zero as timePassed_ runs up to duration; a
 * press restarts that clock.
 */
#include "presentation/ButtonHide.h"

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/MathUtil.h"

namespace rollway {

void ButtonHide::OnCreate() {
  image_ = Object().GetComponent<Image>();
  originAlpha_ = image_->color.a;
}

void ButtonHide::OnFrame() {
  // A duration of 0 returns here at once, so the division below never has a zero divisor.
  if (!(timePassed_ < duration)) return;
  timePassed_ += Time().DeltaTime();
  Color color = image_->color;
  color.a = Lerp(originAlpha_, 0.0f, timePassed_ / duration);
  image_->color = color;
}

void ButtonHide::OnPointerDown() { timePassed_ = 0.0f; }

}  // namespace rollway
