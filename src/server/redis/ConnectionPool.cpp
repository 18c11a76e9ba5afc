/*
 * Lends connections from a stack of idle ones and opens a new one when it is empty; the mutex
 * covers just the stack, so connecting and running commands happen outside it.
 */
#include "server/redis/ConnectionPool.h"

#include <utility>

#include "server/redis/RedisUnavailable.h"

namespace rollway::server {

ConnectionPool::ConnectionPool(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

std::unique_ptr<RedisConnection> ConnectionPool::TakeIdle() {
  std::lock_guard lock(idleMutex_);
  if (idle_.empty()) {
    return nullptr;
  }
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return connection;
}

std::unique_ptr<RedisConnection> ConnectionPool::Borrow() {
  auto connection = TakeIdle();
  return connection != nullptr ? std::move(connection)
                               : std::make_unique<RedisConnection>(endpoint_);
}

void ConnectionPool::GiveBack(std::unique_ptr<RedisConnection> connection) {
  std::lock_guard lock(idleMutex_);
  idle_.push_back(std::move(connection));
}

void ConnectionPool::With(const std::function<void(RedisConnection&)>& use) {
  std::unique_ptr<RedisConnection> connection = TakeIdle();
  if (connection != nullptr) {
    try {
      use(*connection);
    } catch (const RedisUnavailable&) {
      // Dropping the dead connection leaves the pointer null, which leads into the block below for
      // the second try.
      connection.reset();
    }
  }
  if (connection == nullptr) {
    connection = std::make_unique<RedisConnection>(endpoint_);
    // A throw from here skips GiveBack, so the broken fresh connection is closed instead of kept.
    use(*connection);
  }
  GiveBack(std::move(connection));
}

}  // namespace rollway::server
