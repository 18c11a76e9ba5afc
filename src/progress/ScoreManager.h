#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace rollway {

class PrefsManager;

// Counts the run's points and holds the best score.
class ScoreManager : public Component {
 public:
  std::int32_t score = 0;
  std::int32_t maxScore = 0;
  PrefsManager* prefsManager = nullptr;

  // Component
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void IncrementScore();
  void IncrementScoreByStar();
  void SaveScore();
};

}  // namespace rollway
