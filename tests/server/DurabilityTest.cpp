/*
 * Kills Redis with SIGKILL while eight threads report rising scores, starts it again and checks
 * that the best score acknowledged for each player is still there. The reporters share two
 * counters, a stop flag and a map guarded by a mutex. The main thread times the kill and the stop
 * by the counters, and reads the map without the lock because it has joined the threads by then.
 */
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <signal.h>

#include "server/Keys.h"
#include "server/ScoreOrder.h"
#include "server/support/ApiFixture.h"

namespace rollway::testing {
namespace {

constexpr int kPlayers = 64;
constexpr int kThreads = 8;

class DurabilityTest : public ApiFixture {
 protected:
  DurabilityTest() { appendOnly_ = true; }
};

TEST_F(DurabilityTest, EveryAcknowledgedReportSurvivesAKill9OfRedis) {
  std::vector<protocol::NewPlayer> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.push_back(CreatePlayer());
  }
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::atomic<int> unavailable{0};
  std::mutex bestMutex;
  std::map<std::string, long long> bestAcknowledged;  // player id -> highest score answered 200
  std::vector<std::thread> reporters;
  for (int t = 0; t < kThreads; ++t) {
    reporters.emplace_back([&, t] {
      httplib::Client client = server_->Client();
      long long score = 0;
      while (!stop.load()) {
        ++score;
        // Thread t reports for players t, t + 8, t + 16 and so on: thread 3 takes 3, 11, up to 59.
        // No two threads share a player, so the plain assignment below always stores that player's
        // highest acknowledged score.
        for (int i = t; i < kPlayers; i += kThreads) {
          const auto result =
              client.Post("/v1/boards/rollway_best_scores/scores", Bearer(players[i].token),
                          protocol::Encode(protocol::ScoreReport{score}), "application/json");
          if (result && result->status == 200) {
            acknowledged.fetch_add(1);
            std::lock_guard lock(bestMutex);
            bestAcknowledged[players[i].playerId] = score;
          } else if (result && result->status == 503) {
            unavailable.fetch_add(1);
          } else {
            ADD_FAILURE() << (result ? result->status : -1);
          }
        }
      }
    });
  }
  // Under load: a kill with no warning, while reports keep coming and are refused.
  while (acknowledged.load() < 3000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  redis_->Kill(SIGKILL);
  while (unavailable.load() < 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop.store(true);
  for (std::thread& reporter : reporters) {
    reporter.join();
  }
  ASSERT_TRUE(server_->Running());

  redis_->Start();  // the same folder: Redis reads its append-only file back
  const std::string all = server::keys::Board(kBoard, protocol::Span::All, {});
  for (const auto& [playerId, score] : bestAcknowledged) {
    const auto stored = redis_->Run({{"ZSCORE", all, playerId}}).front();
    ASSERT_EQ(stored.kind(), server::RedisReply::Kind::String) << playerId;
    // More than the acknowledged score is fine: a report may have been stored just before the kill
    // without its 200 getting out.
    EXPECT_GE(server::score_order::Decode(stored.text()), score) << playerId;
  }
  EXPECT_EQ(Report(players[0], 1)->status, 200) << "the server reconnects by itself";
}

}  // namespace
}  // namespace rollway::testing
