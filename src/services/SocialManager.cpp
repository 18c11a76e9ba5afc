/*
 * Signs in on the first frame, if online, and from then on reports the best score whenever the
 * pause event is published. Sign-in and reporting return quietly when there is no connection, and
 * their results only reach the log. The leaderboard button needs a finished sign-in; without one
 * it starts another attempt.
 */
#include "services/SocialManager.h"

#include <algorithm>
#include <cstdint>

#include "core/EventManager.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Notices.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/TextForm.h"
#include "progress/ScoreManager.h"

namespace rollway {

void SocialManager::OnCreate() {
  SceneGraph().MarkSurvivesLoad(Object());
  leaderboardId_ = leaderboardAndroid;
}

void SocialManager::OnFirstFrame() {
  // Subscribed whether or not sign-in succeeds: ReportScore checks the connection and the sign-in
  // at each pause, so a later success is enough.
  EventManager::Pause.Subscribe(ROLLWAY_CALLBACK(ReportScore));
  Authenticate();
}

// The object outlives scene loads but not its own removal, and the event must not call it after
// that.
void SocialManager::OnDestroy() { EventManager::Pause.Unsubscribe(ROLLWAY_CALLBACK(ReportScore)); }

bool SocialManager::Online() const {
  return Services::Require(Host().network).Reachability() != NetworkReachability::NotReachable;
}

void SocialManager::Authenticate() {
  if (!Online()) return;
  GameServices& games = Services::Require(Host().gameServices);
  if (games.IsAuthenticated()) return;
  games.Activate();
  games.SetDebugLogging(true);
  // The result may come on another thread: it only writes the log.
  games.Authenticate([](bool success) { Log::Info("Authenticate: " + ToText(success)); });
}

void SocialManager::ReportScore() {
  if (!Online()) return;
  GameServices& games = Services::Require(Host().gameServices);
  if (!games.IsAuthenticated()) return;
  const std::int32_t best = std::max(scoreManager->score, scoreManager->maxScore);
  games.ReportScore(static_cast<std::int64_t>(best), leaderboardId_,
                    [](bool success) { Log::Info("ReportScore: " + ToText(success)); });
}

void SocialManager::ShowLeaderboardUI() {
  GameServices& games = Services::Require(Host().gameServices);
  // This press only starts the sign-in; the board opens on a later press, once authenticated.
  // Offline, Authenticate returns at once after the notice.
  if (!games.IsAuthenticated()) {
    // Offline there is no sign-in to try: the player is told why nothing opens.
    if (!Online()) Services::Require(Host().notices).Post("The leaderboard needs a connection");
    Authenticate();
    return;
  }
  games.SetDefaultLeaderboard(leaderboardId_);
  games.ShowLeaderboard();
}

}  // namespace rollway
