#pragma once

#include <string>

#include "platform/Component.h"

namespace rollway {

class RewardedVideo;

// Starts the advertising platform and declares the user's consent to its mediation partners.
// No advertisement is ever requested or shown.
class AdsManager : public Component {
 public:
  std::string appIdAndroid;
  std::string appIdIOS;

  // Component
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // No video is ever requested, so these never run.
  void HandleRewardEarned() {}
  void HandleVideoClosed() {}
  void HandleVideoFailedToLoad() {}

  RewardedVideo* rewardedVideo_ = nullptr;
};

}  // namespace rollway
