#pragma once

#include <memory>
#include <string>
#include <vector>

#include <hiredis.h>

namespace rollway::testing {

struct ReplyFree {
  void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using ReplyPtr = std::unique_ptr<redisReply, ReplyFree>;

// One command to the Redis node on 127.0.0.1:port, on a fresh connection; null if unreachable.
ReplyPtr NodeCommand(int port, const std::vector<std::string>& args);
// Its reply as text: a string, status or error as is, an integer in decimal; "" if unreachable.
std::string NodeText(int port, const std::vector<std::string>& args);

}  // namespace rollway::testing
