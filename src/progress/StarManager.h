#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace rollway {

class PrefsManager;

// The player's star balance over all runs, saved after every star and on every game over.
class StarManager : public Component {
 public:
  std::int32_t stars = 0;
  PrefsManager* prefs = nullptr;

  // Component
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void IncrementStars();
  void SaveStars();
};

}  // namespace rollway
