#pragma once

#include <string>
#include <string_view>

#include "protocol/Messages.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/redis/RedisClient.h"

namespace rollway::server {

// Who sent a request, once its token checked out.
struct SignedInPlayer {
  std::string playerId;
  std::string selector;
  bool hidden = false;
};

// Anonymous accounts: a random id, a drawn name and a token of 256 random bits that is shown
// once and kept only as its SHA-256.
class Accounts {
 public:
  Accounts(RedisClient& redis, const ServerOptions& options, const ServerClock& clock);

  protocol::NewPlayer Create(std::string_view clientAddress);
  // The player whose token `authorization` ("Bearer TOKEN") carries; with `countReport`, also
  // counts a report against the player's limit. Throws ApiError 401 or 429.
  SignedInPlayer SignIn(std::string_view authorization, bool countReport = false);
  protocol::Player Describe(const SignedInPlayer& player);
  protocol::Player Rename(const SignedInPlayer& player);
  // The account and its token; the scores are the boards' to remove.
  void Forget(const SignedInPlayer& player);
  // The selector of the player's token, or nothing for an unknown player.
  std::optional<std::string> SelectorOf(std::string_view playerId);
  void MarkHidden(std::string_view playerId, std::string_view selector);

 private:
  std::string NameOf(std::string_view playerId);

  RedisClient& redis_;
  const ServerOptions& options_;
  const ServerClock& clock_;
  RateLimit accountRate_;
};

}  // namespace rollway::server
