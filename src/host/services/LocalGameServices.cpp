#include "host/services/LocalGameServices.h"

#include "host/engine/CompletionQueue.h"
#include "host/services/ServiceCalls.h"
#include "host/services/SpanTimes.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {

LocalGameServices::LocalGameServices(Setup setup, ServiceCalls& calls, CompletionQueue& completions,
                                     LeaderboardStore& store, std::ostream& debug)
    : DrawnBoardServices(calls, completions, debug), setup_(std::move(setup)), store_(store) {}

void LocalGameServices::Authenticate(Completion done) {
  calls_.Record("games.authenticate");
  const bool success = setup_.signInSucceeds;
  completions_.Post([this, success, done = std::move(done)] {
    authenticated_ = authenticated_ || success;
    Debug(success ? "signed in" : "sign-in refused");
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

BoardPage LocalGameServices::Board(const std::string& leaderboardId, BoardSpan span) const {
  const std::int64_t now = setup_.now();
  BoardPage page;
  page.state = BoardPage::State::Ready;
  std::int64_t rank = 0;
  for (const LeaderboardEntry& entry :
       store_.Top(leaderboardId, kBoardRows, SpanStart(span, now))) {
    // Every row is the player's; the best of them stands for the player.
    page.top.push_back({++rank, kUnnamedPlayer, entry.score, rank == 1});
  }
  if (const auto end = SpanEnd(span, now)) page.resetsIn = *end - now;
  return page;
}

// Nothing here is online: there is no name to draw and no account to delete.
void LocalGameServices::DrawNewName(Completion done) { Refuse(std::move(done)); }

void LocalGameServices::DeleteOnlineAccount(Completion done) { Refuse(std::move(done)); }

}  // namespace rollway
