#pragma once

#include "platform/Component.h"
#include "platform/Vector3.h"

namespace rollway {

// A star of the course: taken once by the ball, then flies to it while shrinking and goes;
// gives way at once to the solid body of an obstacle.
class Star final : public Component {
 public:
  float scaleTime = 0.2f;
  float moveTime = 0.2f;

  bool IsTaken() const { return player_ != nullptr; }

  // Component
  void OnCreate() override;
  void OnOriginShift(Vector3 delta) override { origPos_ += delta; }
  void OnTriggerEnter(const Contact& other) override;
  void OnFrame() override;

 private:
  GameObject* player_ = nullptr;
  Vector3 origPos_;
  Vector3 origScale_;
  float timePassed_ = 0.0f;
};

}  // namespace rollway
