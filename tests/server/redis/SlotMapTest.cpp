/*
 * Builds CLUSTER SLOTS replies by hand and checks how they become a map from hash slots to master
 * nodes. Node and Range make the nested arrays, so each test states only slots and endpoints. One
 * test covers replies that are accepted with gaps, the other replies that must throw.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "server/redis/SlotMap.h"

namespace rollway::server {
namespace {

RedisReply Node(std::string host, long long port) {
  return RedisReply::Array(
      {RedisReply::String(std::move(host)), RedisReply::Integer(port), RedisReply::String("id")});
}

// The order is that of the Redis reply: first slot, last slot, then the nodes with the master in
// front.
RedisReply Range(long long first, long long last, std::vector<RedisReply> nodes) {
  std::vector<RedisReply> entry{RedisReply::Integer(first), RedisReply::Integer(last)};
  for (auto& node : nodes) entry.push_back(std::move(node));
  return RedisReply::Array(std::move(entry));
}

const RedisEndpoint kAnswered{"10.0.0.9", 7009};

TEST(SlotMapTest, MapsRangesToTheirMasters) {
  const SlotMap map = SlotMap::FromClusterSlots(
      RedisReply::Array({
          Range(0, 8191, {Node("10.0.0.1", 7000), Node("10.0.0.2", 7001)}),
          // The answering node's own entry may carry no host.
          Range(8192, 16000, {Node("", 7009)}),
          // An endpoint the node does not know leaves its slots without a master.
          Range(16001, 16383, {Node("?", 7003)}),
      }),
      kAnswered);
  EXPECT_EQ(*map.MasterOf(0), (RedisEndpoint{"10.0.0.1", 7000}));
  EXPECT_EQ(*map.MasterOf(8191), (RedisEndpoint{"10.0.0.1", 7000}));
  EXPECT_EQ(*map.MasterOf(8192), kAnswered);
  EXPECT_EQ(map.MasterOf(16001), nullptr);
  // Slots end at 16383, so the first number past them must give null and not read beyond the map.
  EXPECT_EQ(map.MasterOf(16384), nullptr);
  EXPECT_FALSE(map.Complete());
  EXPECT_EQ(map.Masters(), (std::vector<RedisEndpoint>{{"10.0.0.1", 7000}, kAnswered}));
  EXPECT_EQ(map.Nodes().size(), 3u);
}

TEST(SlotMapTest, RefusesWhatIsNotAClusterSlotsReply) {
  // In turn: an error, an entry that is no array, a slot past 16383, a reversed range, port 0, a
  // node without a port, and a node that is a bare number.
  const RedisReply cases[] = {
      RedisReply::Error("ERR This instance has cluster support disabled"),
      RedisReply::Array({RedisReply::Integer(0)}),
      RedisReply::Array({Range(0, 16384, {Node("10.0.0.1", 7000)})}),
      RedisReply::Array({Range(10, 9, {Node("10.0.0.1", 7000)})}),
      RedisReply::Array({Range(0, 100, {Node("10.0.0.1", 0)})}),
      RedisReply::Array({Range(0, 100, {RedisReply::Array({RedisReply::String("10.0.0.1")})})}),
      RedisReply::Array({Range(0, 100, {RedisReply::Integer(7000)})}),
  };
  for (const RedisReply& reply : cases) {
    EXPECT_THROW(SlotMap::FromClusterSlots(reply, kAnswered), std::runtime_error);
  }
}

}  // namespace
}  // namespace rollway::server
