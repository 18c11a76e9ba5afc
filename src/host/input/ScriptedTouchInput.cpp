/*
 * Plays a queued script of touch phases frame by frame. The phase methods append steps through
 * Push. BeginFrame uses up one frame of the front step and sets the touch that TouchCount and
 * GetTouch report until it is called again.
 */
#include "host/input/ScriptedTouchInput.h"

namespace rollway {

void ScriptedTouchInput::Push(Step step) {
  // BeginFrame drops a step when its count reaches exactly zero; one queued with 0 would go to -1
  // and block the queue.
  if (step.frames <= 0) return;
  queuedFrames_ += step.frames;
  queue_.push_back(step);
}

void ScriptedTouchInput::Began(Vector2 position) { Push({TouchPhase::Began, {}, position}); }

void ScriptedTouchInput::Moved(Vector2 delta) { Push({TouchPhase::Moved, delta, {}}); }

void ScriptedTouchInput::Stationary() { Push({TouchPhase::Stationary, {}, {}}); }

void ScriptedTouchInput::Hold(std::int64_t frames) {
  Push({TouchPhase::Stationary, {}, {}, frames});
}

void ScriptedTouchInput::Ended() { Push({TouchPhase::Ended, {}, {}}); }

void ScriptedTouchInput::Canceled() { Push({TouchPhase::Canceled, {}, {}}); }

void ScriptedTouchInput::BeginFrame() {
  if (queue_.empty()) {
    if (down_) {
      current_ = Touch{0, TouchPhase::Stationary, position_, {}};
    } else {
      current_.reset();
    }
    return;
  }
  const Step step = queue_.front();
  --queuedFrames_;
  if (--queue_.front().frames == 0) queue_.pop_front();
  if (step.position) position_ = *step.position;
  position_ = position_ + step.delta;
  current_ = Touch{0, step.phase, position_, step.delta};
  // After Ended or Canceled this is false, so an empty queue then gives no touch.
  down_ = step.phase == TouchPhase::Began || step.phase == TouchPhase::Moved ||
          step.phase == TouchPhase::Stationary;
}

Touch ScriptedTouchInput::GetTouch(int index) const {
  return index == 0 && current_ ? *current_ : Touch{};
}

}  // namespace rollway
