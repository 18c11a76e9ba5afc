#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/redis/RedisReply.h"
#include "server/redis/RedisUrl.h"

struct redisContext;

namespace rollway::server {

// One hiredis connection to one node, with timeouts so that a node that stops answering fails
// the call instead of holding it. Not thread-safe: one caller at a time.
class RedisConnection {
 public:
  // Throws RedisUnavailable when the node cannot be reached.
  explicit RedisConnection(const RedisEndpoint& endpoint);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  // A pipeline: Append queues commands, Read sends them and reads the replies of every command
  // queued since the last Read (`count` of them) into `replies`. Both throw RedisUnavailable on a
  // connection fault, after which the connection is broken and must be dropped.
  // An EVALSHA of a RedisScript answered NOSCRIPT runs again as EVAL (after ASKING when it came
  // after one), so after the rest of the pipeline; a WAIT in the pipeline is sent again after it
  // and its new answer replaces the first.
  void Append(const std::vector<std::string>& command);
  // Sends what Append queued without waiting for replies, so that several nodes work at once.
  void Send();
  void Read(size_t count, std::vector<RedisReply>& replies);

 private:
  // A command queued since the last Read that may need to be sent again.
  struct Queued {
    size_t index;
    std::vector<std::string> command;
    bool afterAsking;
  };

  void AppendArgv(const std::vector<std::string>& command);
  // Hands what AppendArgv wrote to hiredis.
  void Flush();
  void ReadReplies(size_t count, std::vector<RedisReply>& replies);
  // Runs the NOSCRIPT-answered scripts among `queued` again; `replies` from `first` hold the
  // pipeline's answers.
  void RunUnloaded(const std::vector<Queued>& queued, std::vector<RedisReply>& replies,
                   size_t first);

  redisContext* context_ = nullptr;
  std::string unsent_;
  size_t queuedCount_ = 0;
  bool lastWasAsking_ = false;
  std::vector<Queued> scripts_;
  std::optional<Queued> wait_;
};

}  // namespace rollway::server
