#pragma once

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace rollway {

// Swings its object between two local positions and/or two local scales and back, one leg
// every `time` seconds of game time.
class Transformation : public Component {
 public:
  float time = 1.0f;
  Vector3 startPos;
  Vector3 endPos;
  Vector3 scaleStart;
  Vector3 scaleEnd;
  bool randomStartPos = false;

  float TimePassed() const { return timePassed_; }

  // Component
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float timePassed_ = 0.0f;
};

}  // namespace rollway
