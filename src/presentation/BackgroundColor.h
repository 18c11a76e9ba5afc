#pragma once

#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

class Camera;

// Slowly cycles the main camera's background through a palette: a new target every
// `changeTime` seconds, blended in over `smoothTime` seconds, shown at once during the first
// second after the scene load.
class BackgroundColor : public Component {
 public:
  std::vector<Color> colors;
  float changeTime = 10.0f;
  float smoothTime = 2.0f;

  void LerpColor(float t);

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ChangeColor();

  Camera* camera_ = nullptr;
  Color prevColor_;
  Color newColor_{0.0f, 0.0f, 0.0f, 0.0f};
  float timePassed_ = 0.0f;
};

}  // namespace rollway
