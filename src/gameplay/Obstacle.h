#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Mesh.h"

namespace rollway {

// An obstacle of the course: shows the chosen obstacle skin, takes an attempt and drops out of
// the way or ends the run when the ball runs into it, and announces its pass once.
class Obstacle final : public Component {
 public:
  std::vector<MeshPtr> meshes;

  void ChangeSkin();
  bool IsPassed() const { return isPassed_; }

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnContactBegin(const Contact& other) override;
  void OnTriggerExit(const Contact& other) override;
  void OnDestroy() override;

 private:
  void HideObstacle();

  bool isPassed_ = false;
};

}  // namespace rollway
