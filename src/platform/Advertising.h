#pragma once

#include <functional>
#include <string_view>

namespace rollway {

enum class RewardedVideoNotification { RewardEarned, VideoClosed, VideoFailedToLoad };

// The advertising platform's shared rewarded-video instance. It offers no way to request or
// show a video: the game never does.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // `owner` identifies the handler for its removal.
  virtual void AddHandler(RewardedVideoNotification notification, const void* owner,
                          std::function<void()> handler) = 0;
  virtual void RemoveHandler(RewardedVideoNotification notification, const void* owner) = 0;
};

// An advertising platform with its mediation partners, told the user's consent.
class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void Initialize(std::string_view appId) = 0;
  virtual RewardedVideo& SharedRewardedVideo() = 0;
  virtual void InitializePartner(std::string_view partner) = 0;
  virtual void DeclareConsent(std::string_view partner, std::string_view declaration,
                              bool value) = 0;
  // A declaration whose value the partner takes as text.
  virtual void DeclareConsentText(std::string_view partner, std::string_view declaration,
                                  std::string_view value) = 0;
};

}  // namespace rollway
