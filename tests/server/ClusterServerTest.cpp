// rollway-server on a Redis Cluster of 3 masters and 3 replicas: where the boards live, a slot
// moving while reports flow, and a master killed under load.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "protocol/Messages.h"
#include "server/redis/HashSlot.h"
#include "server/support/LocalRedisCluster.h"
#include "server/support/NodeCommand.h"
#include "server/support/ServerProcess.h"

namespace rollway::testing {
namespace {

using namespace std::chrono_literals;

const std::string kBoards = "classic,night,sprint";
const std::vector<std::string> kSpans = {"day", "week", "all"};

// A player who reports on its own connection from its own thread, and remembers the best score
// the server acknowledged.
struct Reporter {
  protocol::NewPlayer player;
  long long bestAcknowledged = -1;
  std::map<int, int> statuses;  // -1: no answer at all
};

class ClusterServerTest : public ::testing::Test {
 protected:
  void StartServer(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> options = {"--boards",      kBoards,          "--report-rate",
                                        "100000,100000", "--account-rate", "100000"};
    options.insert(options.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>(cluster_.Url(), options);
  }

  protocol::NewPlayer CreatePlayer() {
    auto client = server_->Client();
    const auto answer = client.Post("/v1/players");
    EXPECT_TRUE(answer && answer->status == 201);
    return answer ? protocol::DecodeNewPlayer(answer->body).value_or(protocol::NewPlayer{})
                  : protocol::NewPlayer{};
  }

  static int Report(httplib::Client& client, const protocol::NewPlayer& player,
                    const std::string& board, long long score) {
    const auto answer = client.Post(
        "/v1/boards/" + board + "/scores", {{"Authorization", "Bearer " + player.token}},
        "{\"score\":" + std::to_string(score) + "}", "application/json");
    return answer ? answer->status : -1;
  }

  // The player's own score on a span, or -1.
  long long ScoreOf(const protocol::NewPlayer& player, const std::string& board,
                    const std::string& span) {
    auto client = server_->Client();
    const auto answer = client.Get("/v1/boards/" + board + "/around/me?span=" + span + "&radius=0",
                                   {{"Authorization", "Bearer " + player.token}});
    if (!answer || answer->status != 200) return -1;
    const auto page = protocol::DecodeBoardPage(answer->body);
    return page && page->entries.size() == 1 ? page->entries[0].score : -1;
  }

  int Health() {
    auto client = server_->Client();
    const auto answer = client.Get("/healthz");
    return answer ? answer->status : -1;
  }

  // Reporters on `board`, each on its own thread, reporting ever higher scores until `stop` (or
  // a bound, so that a test that fails early still ends).
  void StartReporters(int count, const std::string& board) {
    for (int i = 0; i < count; ++i) reporters_.push_back({CreatePlayer(), -1, {}});
    for (Reporter& reporter : reporters_) {
      threads_.emplace_back([this, &reporter, board] {
        auto client = server_->Client();
        client.set_keep_alive(true);
        for (long long score = 1; !stop_ && score < 200000; ++score) {
          const int status = Report(client, reporter.player, board, score);
          ++reporter.statuses[status];
          if (status == 200) {
            reporter.bestAcknowledged = score;
            acknowledged_ += 1;
          }
          reports_ += 1;
        }
      });
    }
  }
  void StopReporters() {
    stop_ = true;
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }
  void AwaitReports(long long more) {
    const long long target = reports_ + more;
    for (int i = 0; i < 2000 && reports_ < target; ++i) std::this_thread::sleep_for(5ms);
  }
  std::map<int, int> Statuses() const {
    std::map<int, int> all;
    for (const Reporter& reporter : reporters_) {
      for (const auto& [status, count] : reporter.statuses) all[status] += count;
    }
    return all;
  }

  void TearDown() override {
    if (!threads_.empty()) StopReporters();
  }

  LocalRedisCluster cluster_{3, 1, 1000};
  std::unique_ptr<ServerProcess> server_;
  std::vector<Reporter> reporters_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stop_ = false;
  std::atomic<long long> reports_ = 0;
  std::atomic<long long> acknowledged_ = 0;
};

TEST_F(ClusterServerTest, BoardsAndSpansSpreadOverTheMasters) {
  StartServer();
  const auto player = CreatePlayer();
  auto client = server_->Client();
  for (const std::string board : {"classic", "night", "sprint"}) {
    ASSERT_EQ(Report(client, player, board, 42), 200);
  }
  // Every board and span is a key of its own hash tag, on the master of its slot.
  std::set<int> holders;
  int boardKeys = 0;
  for (const int master : cluster_.Masters()) {
    const ReplyPtr keys = NodeCommand(master, {"KEYS", "{lb:*"});
    ASSERT_TRUE(keys);
    for (size_t i = 0; i < keys->elements; ++i) {
      const std::string key = keys->element[i]->str;
      EXPECT_EQ(cluster_.MasterOfSlot(server::HashSlot(key)), master) << key;
      holders.insert(master);
      ++boardKeys;
    }
  }
  EXPECT_EQ(boardKeys, 9);
  EXPECT_GE(holders.size(), 2u);
  for (const std::string board : {"classic", "night", "sprint"}) {
    for (const std::string& span : kSpans) EXPECT_EQ(ScoreOf(player, board, span), 42);
  }
}

TEST_F(ClusterServerTest, ASlotMigratesWhileReportsFlow) {
  StartServer();
  const std::string key = "{lb:night:all}";
  const int slot = server::HashSlot(key);
  const int from = cluster_.MasterOfSlot(slot);
  int to = 0;
  for (const int master : cluster_.Masters()) {
    if (master != from) to = master;
  }
  StartReporters(6, "night");
  AwaitReports(200);

  // Migrating, the key still on the source; then on the target while the slot still belongs to
  // the source, which answers ASK; then moved, which answers MOVED.
  cluster_.BeginMigration(slot, from, to);
  AwaitReports(200);
  ASSERT_GE(cluster_.MigrateKeys(slot, from, to), 1);
  AwaitReports(300);
  cluster_.FinishMigration(slot, to);
  AwaitReports(200);
  StopReporters();

  EXPECT_EQ(Statuses(), (std::map<int, int>{{200, static_cast<int>(reports_)}}));
  EXPECT_EQ(NodeText(to, {"EXISTS", key}), "1");
  EXPECT_EQ(NodeText(from, {"CLUSTER", "COUNTKEYSINSLOT", std::to_string(slot)}), "0");
  for (const Reporter& reporter : reporters_) {
    EXPECT_EQ(ScoreOf(reporter.player, "night", "all"), reporter.bestAcknowledged);
  }
}

TEST_F(ClusterServerTest, AMasterKilledUnderLoadLosesNoAcknowledgedReport) {
  StartServer({"--min-replica-acks", "1"});
  const int master = cluster_.MasterOfSlot(server::HashSlot("{lb:sprint:all}"));
  StartReporters(6, "sprint");
  AwaitReports(300);
  ASSERT_EQ(Health(), 200);

  cluster_.Kill(master);
  // Until the replica takes over, what needs the dead master answers 503.
  bool unhealthySeen = false;
  for (int i = 0; i < 300 && !cluster_.WaitReady(10ms); ++i) {
    unhealthySeen = unhealthySeen || Health() == 503;
  }
  ASSERT_TRUE(cluster_.WaitReady(15s));
  EXPECT_NE(cluster_.MasterOfSlot(server::HashSlot("{lb:sprint:all}")), master);
  // The new master has no replica to confirm its writes until the old one is back as one.
  cluster_.Restart(master);
  ASSERT_TRUE(cluster_.WaitReady(15s));
  const long long acknowledgedBefore = acknowledged_;
  AwaitReports(300);
  StopReporters();
  EXPECT_GT(acknowledged_, acknowledgedBefore);

  EXPECT_TRUE(server_->Running());
  EXPECT_TRUE(unhealthySeen);
  EXPECT_EQ(Health(), 200);
  const auto statuses = Statuses();
  EXPECT_GT(statuses.count(503), 0u);
  for (const auto& [status, count] : statuses) {
    EXPECT_TRUE(status == 200 || status == 503) << count << " answers " << status;
  }
  // A report is acknowledged once a replica has it: the one that took over.
  for (const Reporter& reporter : reporters_) {
    ASSERT_GT(reporter.bestAcknowledged, 0);
    for (const std::string& span : kSpans) {
      EXPECT_GE(ScoreOf(reporter.player, "sprint", span), reporter.bestAcknowledged) << span;
    }
  }
}

}  // namespace
}  // namespace rollway::testing
