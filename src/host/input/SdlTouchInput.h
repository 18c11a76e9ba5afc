#pragma once

#include <optional>

#include "platform/TouchInput.h"

union SDL_Event;

namespace rollway {

// The first finger on the window, from SDL's finger events (the mouse included, as SDL makes
// finger events of it when asked to), and a finger of the keys and gamepads: a held side drags
// sideways, a flick swipes upwards. Positions and deltas are in touch units.
class SdlTouchInput final : public TouchInput {
 public:
  // A pressed arrow key moves the finger as far as a lane's swipe at once; held longer than a
  // tap, it drags on sideways at a steady speed, in touch units per second.
  static constexpr float kKeyNudge = 200.0f;
  static constexpr float kKeyTapSeconds = 0.14f;  // under 150 ms, at any frame rate
  static constexpr float kKeyDragSpeed = 500.0f;
  // A flick fast enough to count as a jump swipe in one frame.
  static constexpr float kKeyFlick = 80.0f;

  enum class Side { Left, Right };

  void HandleEvent(const SDL_Event& event);
  // The keys' finger. Holds count, so two keys for one side need two releases.
  void HoldSide(Side side);
  void ReleaseSide(Side side);
  void Flick() { flick_ = true; }
  // Host only: the window's drawable aspect, to map normalised positions to touch units.
  void SetScreenSize(float width, float height) { unitsHigh_ = kTouchUnitsAcross * height / width; }
  // Host only: turns the events since the last frame into this frame's touch.
  void BeginFrame(float realDelta);

  int TouchCount() const override { return current_ ? 1 : 0; }
  Touch GetTouch(int index) const override;

 private:
  Vector2 ToUnits(float x, float y) const;
  void FingerFrame();
  void KeyFrame(float realDelta);

  std::optional<Touch> current_;
  float unitsHigh_ = kTouchUnitsAcross * 16.0f / 9.0f;

  // The real finger.
  std::optional<long long> fingerId_;
  bool fingerBegan_ = false;
  bool fingerLifted_ = false;
  Vector2 fingerPosition_;
  Vector2 fingerReported_;

  // The keys' finger.
  bool keyDown_ = false;
  int heldLeft_ = 0;
  int heldRight_ = 0;
  float heldFor_ = 0.0f;  // seconds, while a side is held
  float nudge_ = 0.0f;
  bool flick_ = false;
  Vector2 keyPosition_;
};

}  // namespace rollway
