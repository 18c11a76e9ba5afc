#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/services/DrawnBoardServices.h"

namespace rollway {

class LeaderboardStore;

// Game services on this machine alone: the player is "You", sign-in needs no account, scores
// go to the local leaderboard store, and the leaderboard screen is drawn by the game. Nothing is
// sent anywhere. Results arrive through the completion queue, at the next frame; its own debug
// lines go to `debug`, never into the game's log.
class LocalGameServices final : public DrawnBoardServices {
 public:
  struct Setup {
    bool signInSucceeds = true;
    // Seconds since 1970, UTC, stamped on each report.
    std::function<std::int64_t()> now;
  };

  LocalGameServices(Setup setup, ServiceCalls& calls, CompletionQueue& completions,
                    LeaderboardStore& store, std::ostream& debug);

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(Completion done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;

  std::string PlayerName() const override { return kUnnamedPlayer; }
  void LoadBoard(const std::string&, BoardSpan) override {}
  // The device's own distinct scores first reached in the span.
  BoardPage Board(const std::string& leaderboardId, BoardSpan span) const override;
  bool HasOnlineAccount() const override { return false; }
  void DrawNewName(Completion done) override;
  void DeleteOnlineAccount(Completion done) override;

  static constexpr int kBoardRows = 10;

 private:
  Setup setup_;
  LeaderboardStore& store_;
  bool authenticated_ = false;
};

}  // namespace rollway
