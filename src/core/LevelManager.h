#pragma once

#include "platform/Component.h"

namespace rollway {

// Turns pause and resume into the global time scale, and restarts by reloading the scene.
class LevelManager : public Component {
 public:
  void Pause();
  void Resume();
  void Restart();

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

}  // namespace rollway
