#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/redis/RedisReply.h"

namespace rollway::server {

// A limit counted in Redis, so that every server process shares it: `perSecond` on average,
// `burst` at once (a generic cell rate: one Redis string per key, gone when the key is idle).
struct RateLimit {
  double perSecond = 1;
  int burst = 5;

  // The command that counts one event at `nowMs` against `key`. With `guardKey` nothing is
  // counted unless that key exists, so a made-up token writes nothing.
  std::vector<std::string> Command(const std::string& key, std::int64_t nowMs,
                                   const std::optional<std::string>& guardKey) const;
  // What the command answered: 0 when the event is allowed, otherwise the seconds to wait (at
  // least 1); nothing when the guard key was missing.
  static std::optional<int> WaitSeconds(const RedisReply& reply);
};

}  // namespace rollway::server
