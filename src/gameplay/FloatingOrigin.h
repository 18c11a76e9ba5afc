#pragma once

#include "platform/Component.h"

namespace rollway {

// Keeps the target near the world's origin, where floats are fine-grained: once its z reaches
// `threshold`, the whole world moves back by a whole number of `step`s, the course's spacing, so
// that the course lies on the grid it was laid on and the game plays on as before.
class FloatingOrigin : public Component {
 public:
  GameObject* target = nullptr;
  float step = 0.0f;
  float threshold = 0.0f;

  // How far back the world has moved in all, counted from the frame that asks for a move (the
  // world moves at that frame's end): between frames, the target's distance along z is its z
  // plus this.
  double Shifted() const { return shifted_; }

  // Component
  void OnFrame() override;

 private:
  double shifted_ = 0.0;
};

}  // namespace rollway
