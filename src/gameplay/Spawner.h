#pragma once

#include <vector>

#include "platform/Component.h"

namespace rollway {

// Lays the course out ahead of the ball: a copy of a random template, under a random lane root,
// each time it stands `step` further along z than at its previous spawn.
class Spawner : public Component {
 public:
  std::vector<GameObject*> templates;
  float step = 0.0f;
  std::vector<GameObject*> roots;

  float PrevPos() const { return prevPos_; }

  // Component
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnOriginShift(Vector3 delta) override { prevPos_ += delta.z; }

 private:
  bool IsConfigured();
  void ApplySpacingRule();
  void Spawn();

  float prevPos_ = 0.0f;
  bool reportedFault_ = false;
};

}  // namespace rollway
