#pragma once

#include <deque>
#include <optional>

#include "platform/TouchInput.h"

namespace rollway {

// The headless runner's finger: one queued phase per frame. A finger that is down and has no
// queued phase holds still, as a real one does.
class ScriptedTouchInput final : public TouchInput {
 public:
  static constexpr Vector2 kScreenCentre{360.0f, 640.0f};

  void Began(Vector2 position);
  void Moved(Vector2 delta);
  void Stationary();
  void Ended();
  void Canceled();
  std::size_t Queued() const { return queue_.size(); }

  // Host only: takes the next phase for the frame that starts.
  void BeginFrame();

  int TouchCount() const override { return current_ ? 1 : 0; }
  Touch GetTouch(int index) const override;

 private:
  struct Step {
    TouchPhase phase;
    Vector2 delta;
    std::optional<Vector2> position;
  };
  std::deque<Step> queue_;
  std::optional<Touch> current_;
  bool down_ = false;
  Vector2 position_ = kScreenCentre;
};

}  // namespace rollway
