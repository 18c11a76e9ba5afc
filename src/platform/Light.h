#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

// A directional light shining along its object's forward axis, with the scene's ambient light.
// The first live one lights the scene.
class Light final : public Component {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;
  Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

}  // namespace rollway
