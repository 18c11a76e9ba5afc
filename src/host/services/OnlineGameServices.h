#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/services/Account.h"
#include "host/services/DrawnBoardServices.h"
#include "host/services/HttpClient.h"

namespace rollway {

class LeaderboardStore;

// What the online layer tells the summary. Never the token.
struct OnlineStatus {
  std::string server;
  std::string playerId;
  std::string name;
  std::int64_t outbox = 0;
  std::string lastError;
};

// Game services on rollway-server: an anonymous account made at the first sign-in and kept,
// reports that wait in a durable outbox until the server has acknowledged them, and boards of
// today, this week and all time. Every answer comes through the completion queue, at the start
// of a frame; nothing here waits on the network.
class OnlineGameServices final : public DrawnBoardServices {
 public:
  static constexpr double kFirstRetrySeconds = 1.0;
  static constexpr double kLongestRetrySeconds = 300.0;
  static constexpr int kBoardRows = 10;
  static constexpr int kAroundRadius = 1;

  struct Setup {
    std::string server;  // the service's address, e.g. http://127.0.0.1:8420
    // Seconds since 1970, UTC: the device's copy of each report, and when spans end.
    std::function<std::int64_t()> now;
    // A steady clock in seconds, for the outbox's retries.
    std::function<double()> seconds;
    std::uint32_t jitterSeed = 1;
  };

  OnlineGameServices(Setup setup, HttpClient& http, AccountStore& accounts, LeaderboardStore& store,
                     ServiceCalls& calls, CompletionQueue& completions, std::ostream& debug);

  // At each frame boundary, after the completions: sends the outbox when it is due.
  void Tick(bool reachable);
  OnlineStatus Status() const;

  bool IsAuthenticated() const override { return authenticated_; }
  void Authenticate(Completion done) override;
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Completion done) override;

  std::string PlayerName() const override;
  void LoadBoard(const std::string& leaderboardId, BoardSpan span) override;
  BoardPage Board(const std::string& leaderboardId, BoardSpan span) const override;
  bool HasOnlineAccount() const override { return account_.has_value(); }
  void DrawNewName(Completion done) override;
  void DeleteOnlineAccount(Completion done) override;

 private:
  using PageKey = std::pair<std::string, BoardSpan>;
  struct Page {
    BoardPage shown;
    std::uint64_t generation = 0;
    std::optional<std::int64_t> myRank;
  };

  void Request(std::string method, const std::string& path, std::string body, bool signed_,
               HttpClient::Answer answer);
  void CreateAccount();
  void CheckAccount();
  void SendReport(const std::string& leaderboardId, std::int64_t score, Completion done);
  void Flush();
  void RetryLater();
  // The server no longer knows the token: the next sign-in makes a new account.
  void ForgetAccount();
  void Failed(const std::string& what, const HttpResponse& response);
  void MarkMine(Page& page) const;

  Setup setup_;
  HttpClient& http_;
  AccountStore& accounts_;
  LeaderboardStore& store_;
  std::optional<Account> account_;
  bool authenticated_ = false;
  std::vector<Completion> signingIn_;  // waiting for the account being made
  std::map<PageKey, Page> pages_;
  std::uint64_t generation_ = 0;  // of the last board asked for
  std::string lastError_;
  // The outbox's retries.
  bool wasReachable_ = false;
  int sending_ = 0;
  double nextSend_ = 0.0;
  double retryDelay_ = kFirstRetrySeconds;
  std::minstd_rand jitter_;
};

}  // namespace rollway
