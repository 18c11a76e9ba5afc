#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/redis/RedisConnection.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {

// Connections to one node, shared by any number of threads. The pool grows to the number of
// threads calling at once; a connection that failed is dropped and the next call makes a new
// one, so it recovers by itself when the node comes back.
class ConnectionPool {
 public:
  explicit ConnectionPool(RedisEndpoint endpoint);

  const RedisEndpoint& Endpoint() const { return endpoint_; }
  // Calls `use` with a connection of the pool, and keeps the connection unless `use` threw
  // RedisUnavailable. An idle connection may have died with a node that restarted since: `use`
  // then gets one more try on a fresh one, so what it sends may run twice. Throws
  // RedisUnavailable when the node cannot be reached.
  void With(const std::function<void(RedisConnection&)>& use);
  // An idle connection or a new one, for a caller that holds several at once; given back only if
  // it is still sound.
  std::unique_ptr<RedisConnection> Borrow();
  void GiveBack(std::unique_ptr<RedisConnection> connection);

 private:
  std::unique_ptr<RedisConnection> TakeIdle();

  RedisEndpoint endpoint_;
  std::mutex idleMutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace rollway::server
