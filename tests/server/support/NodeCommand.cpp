/*
 * Sends one command to a local Redis node over a short-lived hiredis connection and returns the
 * reply, raw or as text.
 */
#include "server/support/NodeCommand.h"

namespace rollway::testing {

ReplyPtr NodeCommand(int port, const std::vector<std::string>& args) {
  redisContext* context = redisConnectWithTimeout("127.0.0.1", port, {2, 0});
  if (context == nullptr) return nullptr;
  // hiredis reports a failed connect in err on a context that still has to be freed.
  if (context->err != 0) {
    redisFree(context);
    return nullptr;
  }
  redisSetTimeout(context, {10, 0});
  std::vector<const char*> argv;
  std::vector<size_t> lengths;
  for (const auto& arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data()));
  // The reply is an allocation of its own and outlives the context; it is null if the connection
  // failed during the command.
  redisFree(context);
  return ReplyPtr(reply);
}

std::string NodeText(int port, const std::vector<std::string>& args) {
  const ReplyPtr reply = NodeCommand(port, args);
  if (!reply) return "";
  if (reply->type == REDIS_REPLY_INTEGER) return std::to_string(reply->integer);
  if (reply->str == nullptr) return "";
  return std::string(reply->str, reply->len);
}

}  // namespace rollway::testing
