#pragma once

#include "platform/Component.h"

namespace rollway {

// Survives scene reloads, one instance at most; carries the restart flag to the next scene.
class ImmortalVariables : public Component {
 public:
  static inline ImmortalVariables* instance = nullptr;
  static inline bool isLevelRestarted = false;

  // Component
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace rollway
