/*
 * Blends the main camera's background from prevColor_ to newColor_. A repeating call draws the
 * target and resets timePassed_, and each frame then advances that clock until smoothTime is
 * reached.
 */
#include "presentation/BackgroundColor.h"

#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MathUtil.h"
#include "platform/Scene.h"
#include "platform/TextForm.h"
#include "presentation/PaletteDraw.h"

namespace rollway {

void BackgroundColor::OnCreate() {
  camera_ = Camera::Main(SceneGraph());
  prevColor_ = camera_->backgroundColor;
}

void BackgroundColor::OnFirstFrame() {
  InvokeRepeating([this] { ChangeColor(); }, 0.0f, changeTime);
}

void BackgroundColor::OnFrame() {
  if (Time().TimeSinceLevelLoad() < 1.0f) {
    // Moving prevColor_ along as well leaves no stale start colour for the first real blend.
    camera_->backgroundColor = newColor_;
    prevColor_ = newColor_;
  } else if (timePassed_ < smoothTime) {
    timePassed_ += Time().DeltaTime();
    LerpColor(timePassed_ / smoothTime);
  }
}

void BackgroundColor::LerpColor(float t) {
  camera_->backgroundColor = Lerp(prevColor_, newColor_, t);
  // The start colour stays fixed during a blend and moves on only at its end, so a blend should
  // finish before the next draw: smoothTime below changeTime.
  if (t >= 1.0f) prevColor_ = camera_->backgroundColor;
}

void BackgroundColor::ChangeColor() {
  DrawDifferentColor(Rng(), colors, camera_->backgroundColor, newColor_);
  timePassed_ = 0.0f;
  Log::Info("Background color changed. New Color: " + ToText(newColor_));
}

}  // namespace rollway
