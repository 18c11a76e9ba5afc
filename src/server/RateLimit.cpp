/*
 * Builds a Redis script call that spaces events by an interval while allowing a burst, and reads
 * its reply. The stored number is the time the next event falls due; a script runs atomically, so
 * two simultaneous requests cannot both take the last place.
 */
#include "server/RateLimit.h"

#include "server/redis/RedisScript.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::server {
namespace {

// KEYS[1] the count, KEYS[2] the guard; ARGV now, interval (ms between events), burst.
// Answers -1 without the guard, 0 when allowed, else the milliseconds to wait.
const RedisScript& Script() {
  // With interval 1000 and burst 3, three calls at time 0 store 1000, 2000 and 3000. The fourth
  // must wait 3000 - 2000 = 1000 ms and stores nothing.
  static const RedisScript script(R"(
if KEYS[2] and redis.call('EXISTS', KEYS[2]) == 0 then return -1 end
local now = tonumber(ARGV[1])
local interval = tonumber(ARGV[2])
local burst = tonumber(ARGV[3])
local due = tonumber(redis.call('GET', KEYS[1]) or now)
if due < now then due = now end
local wait = due - (burst - 1) * interval - now
if wait > 0 then return math.ceil(wait) end
redis.call('SET', KEYS[1], tostring(due + interval), 'PX', math.max(1, math.ceil(due + interval - now)))
return 0
)");
  return script;
}

}  // namespace

std::vector<std::string> RateLimit::Command(const std::string& key, std::int64_t nowMs,
                                            const std::optional<std::string>& guardKey) const {
  std::vector<std::string> keys = {key};
  if (guardKey) {
    keys.push_back(*guardKey);
  }
  return Script().Command(
      keys, {std::to_string(nowMs), std::to_string(1000.0 / perSecond), std::to_string(burst)});
}

std::optional<int> RateLimit::WaitSeconds(const RedisReply& reply) {
  if (reply.kind() != RedisReply::Kind::Integer) {
    throw RedisUnavailable("redis: the rate limit answered " + reply.text());
  }
  if (reply.integer() < 0) {
    return std::nullopt;
  }
  // Rounds up, so 1 ms becomes 1 second and 1001 ms become 2; 0 stays 0, meaning allowed.
  return static_cast<int>((reply.integer() + 999) / 1000);
}

}  // namespace rollway::server
