#include "scene/SceneServices.h"

#include "platform/Scene.h"
#include "services/AdsManager.h"
#include "services/ShareManager.h"
#include "services/SocialManager.h"

namespace rollway {

SceneServiceParts BuildSceneServices(Scene& scene, ScoreManager& score) {
  // The leaderboard component survives loads; the one that survived the last goes first, with
  // the score keeper of the scene it came with.
  if (auto* survivor = scene.FindComponent<SocialManager>()) scene.DestroyNow(survivor->Object());
  auto& social = scene.CreateObject("Social").AddComponent<SocialManager>();
  social.scoreManager = &score;
  social.leaderboardAndroid = "rollway_best_scores";
  social.leaderboardIOS = "rollway.best_scores";

  GameObject& services = scene.CreateObject("Services");
  auto& share = services.AddComponent<ShareManager>();
  share.screenshotName = "share.png";
  share.shareTextAndroid =
      "I just rolled {0} points in Rollway! Swipe, jump, dodge, and see if you can beat me.";
  share.shareTextIOS = share.shareTextAndroid;
  share.shareTextOnePoint =
      "I just rolled {0} point in Rollway! Swipe, jump, dodge, and see if you can beat me.";
  share.scoreManager = &score;

  auto& ads = services.AddComponent<AdsManager>();
  ads.appIdAndroid = "rollway-android";
  ads.appIdIOS = "rollway-ios";
  return {social, share};
}

}  // namespace rollway
