#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/LoadTarget.h"
#include "server/ServerClock.h"
#include "server/ServerOptions.h"
#include "server/redis/RedisClient.h"

namespace rollway::bench {

// The service's Redis work without HTTP: the Accounts and Boards calls that the server's
// handlers make, with the server's Redis layer, its commands and its pipelining. The limits are
// lifted. Shared by the threads of a run.
class DirectService {
 public:
  DirectService(const std::string& redisUrl, const std::vector<std::string>& boards);

  server::Accounts& GetAccounts() { return accounts_; }
  server::Boards& GetBoards() { return boards_; }

 private:
  std::unique_ptr<server::RedisClient> redis_;
  server::ServerOptions options_;
  server::ServerClock clock_;
  server::Accounts accounts_;
  server::Boards boards_;
};

class DirectTarget final : public LoadTarget {
 public:
  explicit DirectTarget(DirectService& service) : service_(service) {}

  LoadPlayer NewPlayer() override;
  bool Report(const std::string& board, const LoadPlayer& player, int score) override;
  bool Top(const std::string& board, protocol::Span span, int limit) override;
  bool Around(const std::string& board, protocol::Span span, const LoadPlayer& player,
              int radius) override;

 private:
  DirectService& service_;
};

}  // namespace rollway::bench
