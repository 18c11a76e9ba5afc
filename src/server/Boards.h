#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/Messages.h"
#include "server/Accounts.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/redis/RedisClient.h"

namespace rollway::server {

// The boards: one sorted set per board and span period, the player ids as members, the best
// score kept by ZADD GT. A hidden player's scores go to a twin set beside each one, which nothing
// shows, so that their reports are answered as before.
class Boards {
 public:
  Boards(RedisClient& redis, Accounts& accounts, const ServerOptions& options,
         const ServerClock& clock);

  // Throws ApiError 404 for a board that is not one of --boards.
  void RequireBoard(std::string_view board) const;
  protocol::ReportResult Report(std::string_view board, const SignedInPlayer& player,
                                std::int64_t score);
  protocol::BoardPage Top(std::string_view board, protocol::Span span, int limit);
  protocol::BoardPage Around(std::string_view board, protocol::Span span,
                             const SignedInPlayer& player, int radius);
  // Moves the player's scores on every board to the hidden sets. False for an unknown player.
  bool Hide(std::string_view playerId);
  // Removes the player's scores from every board, span and period still kept.
  void Forget(const SignedInPlayer& player);

 private:
  std::int64_t NowSeconds() const;
  protocol::BoardPage PageOf(protocol::Span span, std::int64_t nowSeconds) const;
  // Fills `page` from a ZREVRANGE ... WITHSCORES answer whose first entry has `firstRank`.
  void AddEntries(protocol::BoardPage& page, const RedisReply& range, std::int64_t firstRank);
  // A hidden player's own entry, at the rank its reports are answered with, among the shown
  // entries around it: nothing tells the player it is hidden.
  void HiddenAround(protocol::BoardPage& page, const std::string& key, const SignedInPlayer& player,
                    int radius);
  // Every key a player's scores may be under: each board, span and period not yet expired, and
  // their hidden twins.
  std::vector<std::string> KeptBoardKeys(std::int64_t nowSeconds) const;

  RedisClient& redis_;
  Accounts& accounts_;
  const ServerOptions& options_;
  const ServerClock& clock_;
};

}  // namespace rollway::server
