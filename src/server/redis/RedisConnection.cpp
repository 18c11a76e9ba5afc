#include "server/redis/RedisConnection.h"

#include <hiredis.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "server/redis/RedisUnavailable.h"

namespace rollway::server {
namespace {

constexpr timeval kConnectTimeout{1, 0};
constexpr timeval kReplyTimeout{2, 0};

}  // namespace

RedisConnection::RedisConnection(const RedisEndpoint& endpoint) {
  context_ = redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, kConnectTimeout);
  if (context_ == nullptr || context_->err != 0) {
    const std::string why = context_ != nullptr ? context_->errstr : "out of memory";
    redisFree(context_);
    context_ = nullptr;
    throw RedisUnavailable("redis " + endpoint.host + ":" + std::to_string(endpoint.port) + ": " +
                           why);
  }
  redisSetTimeout(context_, kReplyTimeout);
  const int on = 1;
  setsockopt(context_->fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

RedisConnection::~RedisConnection() { redisFree(context_); }

void RedisConnection::Append(const std::vector<std::string>& command) {
  constexpr size_t kMaxArguments = 16;
  const char* arguments[kMaxArguments];
  size_t lengths[kMaxArguments];
  std::vector<const char*> longArguments;
  std::vector<size_t> longLengths;
  const char** argv = arguments;
  size_t* argvLengths = lengths;
  if (command.size() > kMaxArguments) {
    longArguments.resize(command.size());
    longLengths.resize(command.size());
    argv = longArguments.data();
    argvLengths = longLengths.data();
  }
  for (size_t i = 0; i < command.size(); ++i) {
    argv[i] = command[i].data();
    argvLengths[i] = command[i].size();
  }
  if (redisAppendCommandArgv(context_, static_cast<int>(command.size()), argv, argvLengths) !=
      REDIS_OK) {
    throw RedisUnavailable(std::string("redis: ") + context_->errstr);
  }
}

void RedisConnection::Send() {
  int done = 0;
  while (done == 0) {
    if (redisBufferWrite(context_, &done) != REDIS_OK) {
      throw RedisUnavailable(std::string("redis: ") + context_->errstr);
    }
  }
}

void RedisConnection::Read(size_t count, std::vector<RedisReply>& replies) {
  for (size_t i = 0; i < count; ++i) {
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK || raw == nullptr) {
      throw RedisUnavailable(std::string("redis: ") + context_->errstr);
    }
    replies.push_back(RedisReply::Copy(*static_cast<redisReply*>(raw)));
    freeReplyObject(raw);
  }
}

}  // namespace rollway::server
