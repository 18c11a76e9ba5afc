#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollway {

struct LeaderboardEntry {
  std::int64_t score = 0;
  std::int64_t reportedAt = 0;  // seconds since 1970, UTC, when the score was first reported
};

// The game-services client: the local player, score reports and the leaderboard screen.
// Completions may come on another thread and at any later time; they must touch no game state.
class GameServices {
 public:
  using Completion = std::function<void(bool success)>;

  virtual ~GameServices() = default;

  virtual bool IsAuthenticated() const = 0;
  // Makes this client the provider of the local player, score reports and the leaderboard screen.
  virtual void Activate() = 0;
  virtual void SetDebugLogging(bool on) = 0;
  virtual void Authenticate(Completion done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                           Completion done) = 0;
  // The leaderboard the screen opens on; a call of the active provider.
  virtual void SetDefaultLeaderboard(const std::string& leaderboardId) = 0;
  virtual void ShowLeaderboard() = 0;

  // For a leaderboard screen drawn in the game rather than by the client itself.
  // The board the screen shows while it is open.
  virtual std::optional<std::string> ShownLeaderboard() const = 0;
  virtual void CloseLeaderboard() = 0;
  virtual std::string PlayerName() const = 0;
  // The best distinct scores of a board, highest first.
  virtual std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardId,
                                                  int count) const = 0;
};

}  // namespace rollway
