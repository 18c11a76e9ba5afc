#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/redis/RedisConnection.h"
#include "server/redis/RedisScript.h"
#include "server/support/RedisProcess.h"
#include "support/TempFolder.h"

namespace rollway::server {
namespace {

using testing::RedisProcess;
using testing::TempFolder;

std::vector<RedisReply> RunPipeline(RedisConnection& connection,
                                    const std::vector<std::vector<std::string>>& commands) {
  for (const auto& command : commands) connection.Append(command);
  std::vector<RedisReply> replies;
  connection.Read(commands.size(), replies);
  return replies;
}

TEST(RedisScriptTest, AScriptTheNodeDoesNotKnowIsSentOnceInFullAndItsPipelineStaysWhole) {
  TempFolder folder;
  RedisProcess redis(folder.Path());
  RedisConnection connection({"127.0.0.1", redis.Port()});
  const RedisScript counter("return redis.call('INCRBY', KEYS[1], ARGV[1])");

  // The node forgets every script first: the EVALSHA is answered NOSCRIPT and sent again as
  // EVAL after the rest of the pipeline, so the GET before the rerun sees no count yet.
  const auto replies = RunPipeline(connection, {{"SCRIPT", "FLUSH"},
                                                counter.Command({"count"}, {"5"}),
                                                {"GET", "count"},
                                                {"WAIT", "0", "0"}});
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[1].kind(), RedisReply::Kind::Integer);
  EXPECT_EQ(replies[1].integer(), 5);
  EXPECT_TRUE(replies[2].IsNil());
  EXPECT_EQ(replies[3].kind(), RedisReply::Kind::Integer);

  // The EVAL taught the node the script: from now on its digest is enough.
  const auto known = RunPipeline(connection, {counter.Command({"count"}, {"2"})});
  EXPECT_EQ(known.at(0).integer(), 7);
  const auto info = redis.Run({{"INFO", "commandstats"}}).front().text();
  EXPECT_NE(info.find("cmdstat_eval:calls=1,"), std::string::npos) << info;
  EXPECT_NE(info.find("cmdstat_evalsha:calls=2,"), std::string::npos) << info;

  // A digest of no script made here stays Redis's refusal.
  const auto unknown = RunPipeline(
      connection, {{"EVALSHA", "0123456789012345678901234567890123456789", "0"}, {"PING"}});
  EXPECT_TRUE(unknown.at(0).IsError());
  EXPECT_TRUE(unknown.at(0).text().starts_with("NOSCRIPT")) << unknown.at(0).text();
  EXPECT_EQ(unknown.at(1).text(), "PONG");
}

}  // namespace
}  // namespace rollway::server
