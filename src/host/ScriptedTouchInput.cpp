/*
 * Queues touch phases and plays them back one per BeginFrame, keeping the finger's position and
 * whether it is down between frames.
 */
#include "host/ScriptedTouchInput.h"

namespace rollway {

void ScriptedTouchInput::Began(Vector2 position) {
  queue_.push_back({TouchPhase::Began, {}, position});
}

void ScriptedTouchInput::Moved(Vector2 delta) { queue_.push_back({TouchPhase::Moved, delta, {}}); }

void ScriptedTouchInput::Stationary() { queue_.push_back({TouchPhase::Stationary, {}, {}}); }

void ScriptedTouchInput::Ended() { queue_.push_back({TouchPhase::Ended, {}, {}}); }

void ScriptedTouchInput::Canceled() { queue_.push_back({TouchPhase::Canceled, {}, {}}); }

void ScriptedTouchInput::BeginFrame() {
  if (queue_.empty()) {
    if (down_) {
      current_ = Touch{0, TouchPhase::Stationary, position_, {}};
    } else {
      // The finger has not landed yet or was lifted on an earlier frame, which still reported
      // Ended or Canceled, so now the touch disappears.
      current_.reset();
    }
    return;
  }
  const Step step = queue_.front();
  queue_.pop_front();
  // Only Began carries a position; from (360, 640) a Moved of (10, 0) reports (370, 640).
  if (step.position) position_ = *step.position;
  position_ = position_ + step.delta;
  current_ = Touch{0, step.phase, position_, step.delta};
  down_ = step.phase == TouchPhase::Began || step.phase == TouchPhase::Moved ||
          step.phase == TouchPhase::Stationary;
}

Touch ScriptedTouchInput::GetTouch(int index) const {
  return index == 0 && current_ ? *current_ : Touch{};
}

}  // namespace rollway
