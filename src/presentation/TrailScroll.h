#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Vector2.h"

namespace rollway {

// Slides the main texture of each material at its own constant speed; the offsets go back to
// zero on destruction.
class TrailScroll : public Component {
 public:
  std::vector<MaterialPtr> materials;
  std::vector<Vector2> speed;  // texture units per second, one per material

  // Component
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  std::vector<Vector2> offset_;
};

}  // namespace rollway
