/*
 * Blends a set of materials between palette colours on one shared clock. The original colours are
 * saved on creation, before any frame writes to the materials; a repeating call then draws new
 * targets and resets the clock, and each frame moves every item towards its own target.
 */
#include "presentation/ColorManager.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MathUtil.h"
#include "platform/TextForm.h"
#include "presentation/PaletteDraw.h"

namespace rollway {

void ColorManager::Item::SaveOriginColor() {
  originColor_ = material->color;
  prevColor_ = material->color;
}

void ColorManager::Item::RestoreColor() { material->color = originColor_; }

void ColorManager::Item::ChangeColor(Color color) {
  // The start colour follows too, so that the next blend begins from what is shown.
  prevColor_ = color;
  material->color = color;
}

void ColorManager::Item::LerpColor(float t) {
  material->color = Lerp(prevColor_, newColor_, t);
  if (t >= 1.0f) prevColor_ = material->color;
}

void ColorManager::OnCreate() {
  for (Item& item : items) item.SaveOriginColor();
}

void ColorManager::OnFirstFrame() {
  InvokeRepeating([this] { ChangeColor(); }, 0.0f, changeTime);
}

void ColorManager::OnFrame() {
  if (Time().TimeSinceLevelLoad() < 1.0f) {
    for (Item& item : items) item.ChangeColor(item.newColor_);
  } else if (timePassed_ < smoothTime) {
    timePassed_ += Time().DeltaTime();
    for (Item& item : items) item.LerpColor(timePassed_ / smoothTime);
  }
}

void ColorManager::OnDestroy() {
  // The blends write into the materials themselves, which would otherwise keep the last colour
  // after this component is gone.
  for (Item& item : items) item.RestoreColor();
}

void ColorManager::ChangeColor() {
  for (Item& item : items) {
    // An item with fewer than two colours is never drawn for and keeps its present newColor_,
    // which the frames still apply.
    if (item.colors.size() >= 2) {
      DrawDifferentColor(Rng(), item.colors, item.material->color, item.newColor_);
    }
    timePassed_ = 0.0f;
    Log::Info("Color changed. Material: " + item.material->name +
              ", New Color: " + ToText(item.newColor_));
  }
}

}  // namespace rollway
