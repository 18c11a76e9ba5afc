#include "host/services/LocalGameServices.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "host/engine/CompletionQueue.h"
#include "host/services/ServiceCalls.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {

LocalGameServices::LocalGameServices(Setup setup, ServiceCalls& calls, CompletionQueue& completions,
                                     LeaderboardStore& store, std::ostream& debug)
    : setup_(std::move(setup)),
      calls_(calls),
      completions_(completions),
      store_(store),
      debug_(debug) {}

void LocalGameServices::Activate() {
  calls_.Record("games.activate");
  active_ = true;
}

void LocalGameServices::SetDebugLogging(bool on) {
  calls_.Record("games.debugLog");
  debugLogging_ = on;
}

void LocalGameServices::Authenticate(Completion done) {
  calls_.Record("games.authenticate");
  const bool success = setup_.signInSucceeds;
  completions_.Post([this, success, done = std::move(done)] {
    authenticated_ = authenticated_ || success;
    Debug(success ? "signed in as " + setup_.playerName : "sign-in refused");
    done(success);
  });
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    Completion done) {
  calls_.Record("games.reportScore " + std::to_string(score) + " " + leaderboardId);
  // Kept before it is acknowledged: a confirmed report survives a killed process.
  const bool kept = store_.Report(leaderboardId, score, setup_.now());
  completions_.Post([this, kept, score, leaderboardId, done = std::move(done)] {
    Debug((kept ? "kept score " : "could not keep score ") + std::to_string(score) + " on " +
          leaderboardId);
    done(kept);
  });
}

void LocalGameServices::SetDefaultLeaderboard(const std::string& leaderboardId) {
  calls_.Record("games.setDefaultLeaderboard " + leaderboardId);
  defaultLeaderboard_ = leaderboardId;
}

void LocalGameServices::ShowLeaderboard() {
  calls_.Record("games.showLeaderboard");
  if (!active_) {
    Debug("no leaderboard screen: the client is not the active provider");
    return;
  }
  shown_ = defaultLeaderboard_;
}

std::vector<LeaderboardEntry> LocalGameServices::TopScores(const std::string& leaderboardId,
                                                           int count) const {
  return store_.Top(leaderboardId, count);
}

void LocalGameServices::Debug(const std::string& line) const {
  if (debugLogging_) debug_ << "games: " << line << '\n';
}

std::string SystemUserName() {
  if (const passwd* account = getpwuid(getuid()); account != nullptr) {
    const std::string gecos = account->pw_gecos != nullptr ? account->pw_gecos : "";
    const std::string fullName = gecos.substr(0, gecos.find(','));
    if (!fullName.empty()) return fullName;
    if (account->pw_name != nullptr && *account->pw_name != '\0') return account->pw_name;
  }
  if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
  return "Player";
}

}  // namespace rollway
