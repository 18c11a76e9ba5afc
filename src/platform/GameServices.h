#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rollway {

// The stretches of time a board ranks over: the UTC day, the ISO week (from Monday 00:00 UTC)
// and all time.
enum class BoardSpan { Today, ThisWeek, AllTime };

struct BoardRow {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
  bool mine = false;  // the local player's own row

  bool operator==(const BoardRow&) const = default;
};

// One span of a board as the client knows it now.
struct BoardPage {
  enum class State { Loading, Ready, Unreachable };
  State state = State::Loading;
  std::vector<BoardRow> top;  // best first
  // The rows around the player's own, when the player ranks below `top`.
  std::vector<BoardRow> around;
  std::optional<std::int64_t> resetsIn;  // seconds until the span starts afresh
  // The player's best kept on this device, for a board that cannot be reached.
  std::optional<std::int64_t> deviceBest;

  bool operator==(const BoardPage&) const = default;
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
  // Asks for a span of a board afresh; Board() says "loading" until the answer is in.
  virtual void LoadBoard(const std::string& leaderboardId, BoardSpan span) = 0;
  virtual BoardPage Board(const std::string& leaderboardId, BoardSpan span) const = 0;

  // An account held with an online service, which the player may rename or delete.
  virtual bool HasOnlineAccount() const = 0;
  // Draws another generated name.
  virtual void DrawNewName(Completion done) = 0;
  // Deletes the account and its scores on the service and everything kept of it here; the
  // player is signed out.
  virtual void DeleteOnlineAccount(Completion done) = 0;
};

}  // namespace rollway
