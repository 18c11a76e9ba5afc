#pragma once

#include <functional>
#include <vector>

#include "platform/Advertising.h"

namespace rollway {

class ServiceCalls;

// The rewarded-video instance of the local advertising layer: it keeps the handlers it is
// given and can never call them, since nothing can request a video.
class LocalRewardedVideo final : public RewardedVideo {
 public:
  explicit LocalRewardedVideo(ServiceCalls& calls) : calls_(calls) {}

  void AddHandler(RewardedVideoNotification notification, const void* owner,
                  std::function<void()> handler) override;
  void RemoveHandler(RewardedVideoNotification notification, const void* owner) override;
  std::size_t HandlerCount() const { return handlers_.size(); }

 private:
  struct Handler {
    RewardedVideoNotification notification;
    const void* owner;
    std::function<void()> call;
  };
  ServiceCalls& calls_;
  std::vector<Handler> handlers_;
};

// An advertising platform that shows nothing and sends nothing: it records its initialisation,
// the partners' and the consent declarations, and has no way to show an ad.
class LocalAdvertising final : public Advertising {
 public:
  explicit LocalAdvertising(ServiceCalls& calls) : calls_(calls), rewardedVideo_(calls) {}

  void Initialize(std::string_view appId) override;
  RewardedVideo& SharedRewardedVideo() override;
  void InitializePartner(std::string_view partner) override;
  void DeclareConsent(std::string_view partner, std::string_view declaration, bool value) override;
  void DeclareConsentText(std::string_view partner, std::string_view declaration,
                          std::string_view value) override;
  const LocalRewardedVideo& RewardedVideoInstance() const { return rewardedVideo_; }

 private:
  ServiceCalls& calls_;
  LocalRewardedVideo rewardedVideo_;
};

}  // namespace rollway
