/*
 * Keeps the state behind a leaderboard screen the game draws itself. ShowLeaderboard puts up the
 * default board only after Activate, and records the call even when it then does nothing.
 */
#include "host/services/DrawnBoardServices.h"

#include "host/engine/CompletionQueue.h"
#include "host/services/ServiceCalls.h"

namespace rollway {

void DrawnBoardServices::Activate() {
  calls_.Record("games.activate");
  active_ = true;
}

void DrawnBoardServices::SetDebugLogging(bool on) {
  calls_.Record("games.debugLog");
  debugLogging_ = on;
}

void DrawnBoardServices::SetDefaultLeaderboard(const std::string& leaderboardId) {
  calls_.Record("games.setDefaultLeaderboard " + leaderboardId);
  defaultLeaderboard_ = leaderboardId;
}

void DrawnBoardServices::ShowLeaderboard() {
  calls_.Record("games.showLeaderboard");
  if (!active_) {
    Debug("no leaderboard screen: the client is not the active provider");
    return;
  }
  // A copy: changing the default later leaves the board on screen as it is.
  shown_ = defaultLeaderboard_;
}

void DrawnBoardServices::Debug(const std::string& line) const {
  if (debugLogging_) debug_ << "games: " << line << '\n';
}

void DrawnBoardServices::Refuse(Completion done) {
  // Posted, not called here, so the caller's own code finishes before it hears the refusal.
  completions_.Post([done = std::move(done)] { done(false); });
}

}  // namespace rollway
