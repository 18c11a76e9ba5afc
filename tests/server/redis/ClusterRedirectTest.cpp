#include <gtest/gtest.h>

#include "server/redis/ClusterRedirect.h"

namespace rollway::server {
namespace {

using Kind = ClusterRedirect::Kind;

TEST(ClusterRedirectTest, TellsRedirectionsFromResults) {
  const RedisEndpoint from{"10.0.0.1", 7000};
  struct Case {
    RedisReply reply;
    Kind kind;
    RedisEndpoint to;
  };
  const Case cases[] = {
      {RedisReply::Error("MOVED 3999 127.0.0.1:6381"), Kind::Moved, {"127.0.0.1", 6381}},
      // A node that knows no address of its own for the target names only the port.
      {RedisReply::Error("MOVED 3999 :6381"), Kind::Moved, {"10.0.0.1", 6381}},
      {RedisReply::Error("ASK 12182 127.0.0.2:7002"), Kind::Ask, {"127.0.0.2", 7002}},
      {RedisReply::Error("TRYAGAIN Multiple keys request during rehashing of slot"),
       Kind::Retry,
       {}},
      {RedisReply::Error("CLUSTERDOWN The cluster is down"), Kind::Retry, {}},
      // The command's own errors, and redirections that name no usable node, are results.
      {RedisReply::Error("WRONGTYPE Operation against a key holding the wrong kind of value"),
       Kind::None,
       {}},
      {RedisReply::Error("MOVED 3999"), Kind::None, {}},
      {RedisReply::Error("MOVED 3999 127.0.0.1:0"), Kind::None, {}},
      {RedisReply::Error("ASK 3999 127.0.0.1:70000"), Kind::None, {}},
      {RedisReply::String("MOVED 3999 127.0.0.1:6381"), Kind::None, {}},
      {RedisReply::Integer(1), Kind::None, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.text());
    const ClusterRedirect redirect = ClusterRedirect::Of(c.reply, from);
    EXPECT_EQ(redirect.kind, c.kind);
    if (c.kind == Kind::Moved || c.kind == Kind::Ask) {
      EXPECT_EQ(redirect.to, c.to);
    }
  }
}

}  // namespace
}  // namespace rollway::server
