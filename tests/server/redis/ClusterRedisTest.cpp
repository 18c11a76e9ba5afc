#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/redis/ClusterRedis.h"
#include "server/redis/HashSlot.h"
#include "server/redis/RedisScript.h"
#include "server/redis/RedisUnavailable.h"
#include "server/support/LocalRedisCluster.h"
#include "server/support/NodeCommand.h"

namespace rollway::server {
namespace {

using testing::LocalRedisCluster;
using testing::NodeText;

std::vector<RedisEndpoint> Seeds(const LocalRedisCluster& cluster) {
  std::vector<RedisEndpoint> seeds;
  for (const int port : cluster.Ports()) seeds.push_back({"127.0.0.1", port});
  return seeds;
}

// A write that a replica confirmed. On a loaded machine a replica misses WAIT's 100 ms now and
// then; it has to confirm within a few tries.
bool Confirmed(RedisClient& redis, const std::string& key, const std::string& value) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    try {
      redis.Run(key, {{"SET", key, value}}, 1);
      return true;
    } catch (const RedisUnavailable&) {
    }
  }
  return false;
}

class ClusterRedisTest : public ::testing::Test {
 protected:
  LocalRedisCluster cluster_{3, 1, 1000};
  ClusterRedis redis_{Seeds(cluster_)};
};

TEST_F(ClusterRedisTest, RoutesEveryKeyToTheMasterOfItsSlot) {
  const std::string keys[] = {
      "foo",
      "bar",
      "",
      "{user1000}.following",
      "{user1000}.followers",
      // Only the first '{' with a '}' after it opens a tag, and an empty tag is none.
      "{}x",
      "{a}{b}",
      "x{",
      "}{y}",
      "{{z}}",
      "lb:{lb:rollway_best_scores:all}",
  };
  // One batch a key, as a report sends one for each of its hash tags.
  std::vector<RedisBatch> batches;
  for (const std::string& key : keys)
    batches.push_back({key, {{"SET", key, "v:" + key}, {"GET", key}}});
  const auto replies = redis_.RunBatches(batches);
  ASSERT_EQ(replies.size(), batches.size());
  std::set<int> masters;
  for (size_t i = 0; i < batches.size(); ++i) {
    const std::string& key = keys[i];
    SCOPED_TRACE(key);
    const int slot = HashSlot(key);
    EXPECT_EQ(std::to_string(slot), NodeText(cluster_.Ports()[0], {"CLUSTER", "KEYSLOT", key}));
    ASSERT_EQ(replies[i].size(), 2u);
    EXPECT_EQ(replies[i][1].text(), "v:" + key);
    const int master = cluster_.MasterOfSlot(slot);
    EXPECT_EQ(NodeText(master, {"GET", key}), "v:" + key);
    masters.insert(master);
  }
  EXPECT_EQ(masters.size(), 3u);
  EXPECT_EQ(Crc16("123456789"), 0x31C3);
}

TEST_F(ClusterRedisTest, FollowsASlotWhileItMigratesAndOnceItHasMoved) {
  const int slot = HashSlot("{m}");
  const int from = cluster_.MasterOfSlot(slot);
  int to = 0;
  for (const int master : cluster_.Masters()) {
    if (master != from) to = master;
  }
  redis_.Run("{m}", {{"SET", "{m}moved", "a"}, {"SET", "{m}stays", "b"}});

  // Halfway: one key is on the target already, the other still on the source, and a new key
  // is made on the target. The map stays as it was. A script reading the moved key is asked of
  // the target, which does not know it yet: it is sent again in full, after ASKING again.
  const RedisScript read("return redis.call('GET', KEYS[1])");
  cluster_.BeginMigration(slot, from, to);
  ASSERT_EQ(NodeText(from, {"MIGRATE", "127.0.0.1", std::to_string(to), "{m}moved", "0", "5000"}),
            "OK");
  auto batches = redis_.RunBatches({{"{m}",
                                     {{"GET", "{m}moved"},
                                      {"GET", "{m}stays"},
                                      {"SET", "{m}new", "c"},
                                      {"GET", "{m}new"},
                                      read.Command({"{m}moved"}, {})}},
                                    {"{other}", {{"SET", "{other}k", "d"}}}});
  ASSERT_EQ(batches.size(), 2u);
  const auto& replies = batches[0];
  ASSERT_EQ(replies.size(), 5u);
  EXPECT_EQ(replies[0].text(), "a");
  EXPECT_EQ(replies[1].text(), "b");
  EXPECT_EQ(replies[2].text(), "OK");
  EXPECT_EQ(replies[3].text(), "c");
  EXPECT_EQ(replies[4].text(), "a");
  EXPECT_EQ(batches[1][0].text(), "OK");

  // Done: the source answers MOVED and the client learns the new map.
  cluster_.MigrateKeys(slot, from, to);
  cluster_.FinishMigration(slot, to);
  const auto moved = redis_.Run("{m}", {{"GET", "{m}stays"}, {"GET", "{m}new"}});
  EXPECT_EQ(moved[0].text(), "b");
  EXPECT_EQ(moved[1].text(), "c");
  EXPECT_EQ(NodeText(to, {"GET", "{m}stays"}), "b");
}

TEST_F(ClusterRedisTest, WaitsForTheReplicasAskedFor) {
  EXPECT_TRUE(Confirmed(redis_, "{w}k", "1"));
  // Each master has one replica: two cannot confirm.
  EXPECT_THROW(redis_.Run("{w}", {{"SET", "{w}k", "2"}}, 2), RedisUnavailable);
}

TEST_F(ClusterRedisTest, AMasterKilledFailsItsSlotsUntilItsReplicaTakesOver) {
  const int slot = HashSlot("{f}");
  ASSERT_TRUE(Confirmed(redis_, "{f}k", "kept"));
  ASSERT_TRUE(redis_.Healthy());
  const int master = cluster_.MasterOfSlot(slot);
  cluster_.Kill(master);

  EXPECT_THROW(redis_.Run("{f}", {{"GET", "{f}k"}}), RedisUnavailable);
  EXPECT_FALSE(redis_.Healthy());

  ASSERT_TRUE(cluster_.WaitReady(std::chrono::seconds(15)));
  EXPECT_NE(cluster_.MasterOfSlot(slot), master);
  EXPECT_EQ(redis_.Run("{f}", {{"GET", "{f}k"}})[0].text(), "kept");
  EXPECT_TRUE(redis_.Healthy());
}

TEST(ClusterRedisUnreachableTest, NoNodeAnswering) {
  ClusterRedis redis({{"127.0.0.1", 1}});
  EXPECT_THROW(redis.Run("k", {{"GET", "k"}}), RedisUnavailable);
  EXPECT_FALSE(redis.Healthy());
}

}  // namespace
}  // namespace rollway::server
