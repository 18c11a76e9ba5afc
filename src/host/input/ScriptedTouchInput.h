#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/TouchInput.h"

namespace rollway {

// The headless runner's finger: one queued phase per frame. A finger that is down and has no
// queued phase holds still, as a real one does.
class ScriptedTouchInput final : public TouchInput {
 public:
  void Began(Vector2 position);
  void Moved(Vector2 delta);
  void Stationary();
  // Held still for `frames` frames, kept as one entry however long.
  void Hold(std::int64_t frames);
  void Ended();
  void Canceled();
  // Frames the queued phases take.
  std::int64_t Queued() const { return queuedFrames_; }

  // Host only: takes the next phase for the frame that starts.
  void BeginFrame();

  int TouchCount() const override { return current_ ? 1 : 0; }
  Touch GetTouch(int index) const override;

 private:
  struct Step {
    TouchPhase phase;
    Vector2 delta;
    std::optional<Vector2> position;
    std::int64_t frames = 1;
  };
  void Push(Step step);

  std::deque<Step> queue_;
  std::int64_t queuedFrames_ = 0;
  std::optional<Touch> current_;
  bool down_ = false;
  Vector2 position_;
};

}  // namespace rollway
