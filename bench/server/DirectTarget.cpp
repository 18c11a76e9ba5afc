/*
 * Runs the load benchmark's requests straight against the accounts and boards code, in the calling
 * thread, with Redis as the only thing outside the process. Each request that needs a player signs
 * in first, then calls the board; an exception from either becomes false.
 */
#include "server/DirectTarget.h"

#include <exception>

#include "server/redis/ConnectRedis.h"

namespace rollway::bench {
namespace {

// A run asks far more than real players would, so a usual limit would be measured instead of
// Redis.
server::ServerOptions Lifted(const std::vector<std::string>& boards) {
  server::ServerOptions options;
  options.boards = boards;
  options.reportRate = {1e9, 1000000000};
  options.accountsPerMinute = 1e9;
  return options;
}

// A request the server would have answered with an error counts as failed.
template <typename Call>
bool Succeeds(Call call) {
  try {
    call();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

DirectService::DirectService(const std::string& redisUrl, const std::vector<std::string>& boards)
    : redis_(server::ConnectRedis(server::RedisUrl::Parse(redisUrl))),
      options_(Lifted(boards)),
      clock_(server::ServerClock::FromEnvironment()),
      accounts_(*redis_, options_, clock_),
      boards_(*redis_, accounts_, options_, clock_) {}

LoadPlayer DirectTarget::NewPlayer() {
  // Not wrapped in Succeeds: a failure here reaches the caller as an exception, as LoadTarget
  // asks.
  return {"Bearer " + service_.GetAccounts().Create("127.0.0.1").token};
}

bool DirectTarget::Report(const std::string& board, const LoadPlayer& player, int score) {
  return Succeeds([&] {
    service_.GetBoards().Report(board, service_.GetAccounts().SignIn(player.authorization, true),
                                score);
  });
}

bool DirectTarget::Top(const std::string& board, protocol::Span span, int limit) {
  // The board's answer is dropped; only whether the call threw counts.
  return Succeeds([&] { service_.GetBoards().Top(board, span, limit); });
}

bool DirectTarget::Around(const std::string& board, protocol::Span span, const LoadPlayer& player,
                          int radius) {
  return Succeeds([&] {
    service_.GetBoards().Around(board, span, service_.GetAccounts().SignIn(player.authorization),
                                radius);
  });
}

}  // namespace rollway::bench
