/*
 * On the first frame this initialises the host's advertising service, adds three handlers to its
 * shared rewarded video and declares consent partner by partner. OnDestroy removes the same
 * handlers; the stored pointer to the video doubles as the sign that they were added.
 */
#include "services/AdsManager.h"

#include "platform/Advertising.h"
#include "platform/Services.h"

namespace rollway {

void AdsManager::OnFirstFrame() {
  Advertising& ads = Services::Require(Host().advertising);
  ads.Initialize(appIdAndroid);
  rewardedVideo_ = &ads.SharedRewardedVideo();
  // The `this` beside each lambda is the key by which OnDestroy removes it. The lambdas capture
  // the component, so none may stay behind after it.
  rewardedVideo_->AddHandler(RewardedVideoNotification::RewardEarned, this,
                             [this] { HandleRewardEarned(); });
  rewardedVideo_->AddHandler(RewardedVideoNotification::VideoClosed, this,
                             [this] { HandleVideoClosed(); });
  rewardedVideo_->AddHandler(RewardedVideoNotification::VideoFailedToLoad, this,
                             [this] { HandleVideoFailedToLoad(); });
  ads.InitializePartner("partner1");
  ads.DeclareConsent("partner1", "hasUserConsent", true);
  ads.DeclareConsent("partner2", "userConsent", true);
  ads.DeclareConsentText("partner3", "userConsent", "1");
  ads.DeclareConsent("partner3", "subjectToGDPR", true);
  ads.DeclareConsent("partner4", "gdprConsent", true);
}

void AdsManager::OnDestroy() {
  // A component that never had its first frame added nothing.
  if (rewardedVideo_ == nullptr) return;
  rewardedVideo_->RemoveHandler(RewardedVideoNotification::RewardEarned, this);
  rewardedVideo_->RemoveHandler(RewardedVideoNotification::VideoClosed, this);
  rewardedVideo_->RemoveHandler(RewardedVideoNotification::VideoFailedToLoad, this);
}

}  // namespace rollway
