#pragma once

#include <vector>

#include "platform/Component.h"

namespace rollway {

// Behind the ball: removes whatever enters, except objects whose names carry a protected name.
class Destroyer : public Component {
 public:
  std::vector<GameObject*> indestructible;

  // Component
  void OnTriggerEnter(const Contact& other) override;
};

}  // namespace rollway
