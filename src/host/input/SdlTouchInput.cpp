/*
 * Merges SDL finger events with key and gamepad input into a single touch per frame. HandleEvent,
 * HoldSide, ReleaseSide and Flick just record what happened. BeginFrame then lets the finger or
 * the keys set current_, with a real finger going first.
 */
#include "host/input/SdlTouchInput.h"

#include <SDL.h>

namespace rollway {

Vector2 SdlTouchInput::ToUnits(float x, float y) const {
  // SDL's y runs down from 0 to 1 while touch units run up: y = 0.25 gives three quarters of
  // unitsHigh_.
  return {x * kTouchUnitsAcross, (1.0f - y) * unitsHigh_};
}

void SdlTouchInput::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN:
      if (fingerId_) break;
      fingerId_ = event.tfinger.fingerId;
      fingerBegan_ = true;
      fingerLifted_ = false;
      fingerPosition_ = ToUnits(event.tfinger.x, event.tfinger.y);
      fingerReported_ = fingerPosition_;
      break;
    case SDL_FINGERMOTION:
      if (fingerId_ == event.tfinger.fingerId) {
        fingerPosition_ = ToUnits(event.tfinger.x, event.tfinger.y);
      }
      break;
    case SDL_FINGERUP:
      if (fingerId_ == event.tfinger.fingerId) {
        fingerPosition_ = ToUnits(event.tfinger.x, event.tfinger.y);
        fingerLifted_ = true;
      }
      break;
    default:
      break;
  }
}

void SdlTouchInput::HoldSide(Side side) {
  if (side == Side::Left) {
    ++heldLeft_;
    nudge_ -= kKeyNudge;
  } else {
    ++heldRight_;
    nudge_ += kKeyNudge;
  }
}

void SdlTouchInput::ReleaseSide(Side side) {
  int& held = side == Side::Left ? heldLeft_ : heldRight_;
  // A release without a matching hold is ignored, so the count never goes negative.
  if (held > 0) --held;
}

void SdlTouchInput::BeginFrame(float realDelta) {
  // A touch still set while no finger or key is down ended last frame, whichever kind it was:
  // FingerFrame clears it.
  if (fingerId_ || (current_ && !keyDown_)) {
    FingerFrame();
  } else {
    KeyFrame(realDelta);
  }
}

void SdlTouchInput::FingerFrame() {
  if (!fingerId_) {
    current_.reset();  // the frame after Ended
    return;
  }
  if (fingerBegan_) {
    // Where the finger went down; a movement in the same frame shows as the next frame's.
    current_ = Touch{0, TouchPhase::Began, fingerReported_, {}};
    fingerBegan_ = false;
    return;
  }
  const Vector2 delta = fingerPosition_ - fingerReported_;
  Touch touch{0, TouchPhase::Stationary, fingerPosition_, delta};
  if (delta.x != 0.0f || delta.y != 0.0f) {
    // A lift in the same frame as the last movement waits a frame, so the movement counts.
    touch.phase = TouchPhase::Moved;
  } else if (fingerLifted_) {
    touch.phase = TouchPhase::Ended;
    fingerId_.reset();
  }
  fingerReported_ = fingerPosition_;
  current_ = touch;
}

void SdlTouchInput::KeyFrame(float realDelta) {
  const bool holding = heldLeft_ > 0 || heldRight_ > 0;
  heldFor_ = holding ? heldFor_ + realDelta : 0.0f;
  // Past the tap time, one side held over a 0.02 s frame drags 500 * 0.02 = 10 units; equal holds
  // on both sides cancel out.
  const float drag = heldFor_ > kKeyTapSeconds
                         ? static_cast<float>(heldRight_ - heldLeft_) * kKeyDragSpeed * realDelta
                         : 0.0f;
  // The nudge and flick outlast the key: a press and release between two frames still plays as
  // Began, Moved, Ended.
  const bool wanted = holding || nudge_ != 0.0f || flick_;
  if (!keyDown_) {
    if (!wanted) {
      current_.reset();
      return;
    }
    keyDown_ = true;
    keyPosition_ = {kTouchUnitsAcross * 0.5f, unitsHigh_ * 0.5f};
    current_ = Touch{0, TouchPhase::Began, keyPosition_, {}};
    return;
  }
  Vector2 delta{drag + nudge_, flick_ ? kKeyFlick : 0.0f};
  nudge_ = 0.0f;
  flick_ = false;
  if (delta.x == 0.0f && delta.y == 0.0f) {
    current_ = Touch{0, holding ? TouchPhase::Stationary : TouchPhase::Ended, keyPosition_, {}};
    keyDown_ = holding;
    return;
  }
  keyPosition_ = keyPosition_ + delta;
  current_ = Touch{0, TouchPhase::Moved, keyPosition_, delta};
}

// Call this only while TouchCount() is 1: an empty current_ has no value to read.
Touch SdlTouchInput::GetTouch(int) const { return *current_; }

}  // namespace rollway
