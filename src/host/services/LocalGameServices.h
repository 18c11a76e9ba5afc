#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/GameServices.h"

namespace rollway {

class CompletionQueue;
class LeaderboardStore;
class ServiceCalls;

// Game services on this machine alone: the player is "You", sign-in needs no account, scores
// go to the local leaderboard store, and the leaderboard screen is drawn by the game. Nothing is sent anywhere. Results arrive through the completion queue, at the next
// frame; its own debug lines go to `debug`, never into the game's log.
class LocalGameServices final : public GameServices {
 public:
  struct Setup {
    bool signInSucceeds = true;
    // Seconds since 1970, UTC, stamped on each report.
    std::function<std::int64_t()> now;
  };

  LocalGameServices(Setup setup, ServiceCalls& calls, CompletionQueue& completions,
                    LeaderboardStore& store, std::ostream& debug);

  bool IsAuthenticated() const override { return authenticated_; }
  void Activate() override;
  void SetDebugLogging(bool on) override;
  void Authenticate(Completion done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;
  void SetDefaultLeaderboard(const std::string& leaderboardId) override;
  void ShowLeaderboard() override;

  std::optional<std::string> ShownLeaderboard() const override { return shown_; }
  void CloseLeaderboard() override { shown_.reset(); }
  std::string PlayerName() const override { return kPlayerName; }
  void LoadBoard(const std::string&, BoardSpan) override {}
  // The device's own distinct scores first reached in the span.
  BoardPage Board(const std::string& leaderboardId, BoardSpan span) const override;
  bool HasOnlineAccount() const override { return false; }
  void DrawNewName(Completion done) override;
  void DeleteOnlineAccount(Completion done) override;

  static constexpr const char* kPlayerName = "You";
  static constexpr int kBoardRows = 10;

 private:
  void Debug(const std::string& line) const;

  Setup setup_;
  ServiceCalls& calls_;
  CompletionQueue& completions_;
  LeaderboardStore& store_;
  std::ostream& debug_;
  bool active_ = false;
  bool debugLogging_ = false;
  bool authenticated_ = false;
  std::string defaultLeaderboard_;
  std::optional<std::string> shown_;
};

}  // namespace rollway
