/*
 * Speaks the Redis protocol over one hiredis context. Append writes commands into a text buffer
 * and notes the ones that may need repeating; Flush hands the buffer to hiredis, Send pushes it
 * onto the socket, and Read collects the replies. When a script turns out to be unknown to the
 * node, Read runs a second, smaller pipeline and patches its answers into the first one's. The
 * count given to Read must match what was appended, or later replies would be paired with the
 * wrong commands.
 */
#include "server/redis/RedisConnection.h"

#include <charconv>

#include <hiredis.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "server/redis/RedisScript.h"
#include "server/redis/RedisUnavailable.h"

namespace rollway::server {
namespace {

constexpr timeval kConnectTimeout{1, 0};
constexpr timeval kReplyTimeout{2, 0};

}  // namespace

RedisConnection::RedisConnection(const RedisEndpoint& endpoint) {
  context_ = redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, kConnectTimeout);
  // hiredis reports a failure either as null or as a context with err set. The message is copied
  // before the context is freed, and freeing happens here because the destructor does not run when
  // a constructor throws.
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
  AppendArgv(command);
  const std::string& name = command.front();
  if (name == "EVALSHA") {
    // The index is the command's position in this pipeline, which is also its reply's position.
    scripts_.push_back({queuedCount_, command, lastWasAsking_});
  } else if (name == "WAIT") {
    wait_ = Queued{queuedCount_, command, false};
  }
  lastWasAsking_ = name == "ASKING";
  ++queuedCount_;
}

void RedisConnection::AppendArgv(const std::vector<std::string>& command) {
  // Written out here in one buffer, handed to hiredis once a pipeline: its own formatting makes
  // and frees a buffer for every command.
  const auto addLine = [this](char kind, size_t number) {
    // Room for the 20 digits of the largest 64-bit size.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    unsent_ += kind;
    unsent_.append(digits, end);
    unsent_ += "\r\n";
  };
  // PING becomes the lines *1, $4 and PING, each ended by CR LF. Lengths are sent ahead, so
  // arguments may hold any bytes.
  addLine('*', command.size());
  for (const std::string& argument : command) {
    addLine('$', argument.size());
    unsent_ += argument;
    unsent_ += "\r\n";
  }
}

void RedisConnection::Flush() {
  if (unsent_.empty()) {
    return;
  }
  const int appended = redisAppendFormattedCommand(context_, unsent_.data(), unsent_.size());
  unsent_.clear();
  if (appended != REDIS_OK) {
    throw RedisUnavailable(std::string("redis: ") + context_->errstr);
  }
}

void RedisConnection::Send() {
  Flush();
  int done = 0;
  // One write may take just part of the buffer, so it repeats until hiredis reports it empty.
  while (done == 0) {
    if (redisBufferWrite(context_, &done) != REDIS_OK) {
      throw RedisUnavailable(std::string("redis: ") + context_->errstr);
    }
  }
}

void RedisConnection::Read(size_t count, std::vector<RedisReply>& replies) {
  // `replies` may already hold entries, so the pipeline's positions count from here.
  const size_t first = replies.size();
  const std::vector<Queued> scripts = std::move(scripts_);
  scripts_.clear();
  queuedCount_ = 0;
  lastWasAsking_ = false;
  ReadReplies(count, replies);
  if (!scripts.empty()) {
    RunUnloaded(scripts, replies, first);
  }
  wait_.reset();
}

void RedisConnection::RunUnloaded(const std::vector<Queued>& scripts,
                                  std::vector<RedisReply>& replies, size_t first) {
  std::vector<const Queued*> rerun;
  size_t count = 0;
  for (const Queued& script : scripts) {
    const RedisReply& reply = replies.at(first + script.index);
    const bool unloaded = reply.IsError() && reply.text().starts_with("NOSCRIPT");
    // A digest that no RedisScript here produced has no text to send, so its NOSCRIPT error stays
    // as the answer.
    const auto eval = unloaded ? RedisScript::AsEval(script.command) : std::nullopt;
    if (!eval) {
      continue;
    }
    if (script.afterAsking) {
      AppendArgv({"ASKING"});
      ++count;
    }
    AppendArgv(*eval);
    ++count;
    rerun.push_back(&script);
  }
  if (rerun.empty()) {
    return;
  }
  // The first WAIT ran before these scripts did, so its count says nothing about their writes.
  if (wait_) {
    AppendArgv(wait_->command);
    ++count;
  }
  std::vector<RedisReply> again;
  ReadReplies(count, again);
  auto next = again.begin();
  for (const Queued* script : rerun) {
    // Steps over the reply to ASKING. For ASKING, EVALSHA, WAIT the second round is ASKING, EVAL,
    // WAIT: its second reply replaces entry 1 and its last replaces entry 2.
    next += script->afterAsking ? 1 : 0;
    replies[first + script->index] = std::move(*next++);
  }
  if (wait_) {
    replies.at(first + wait_->index) = std::move(again.back());
  }
}

void RedisConnection::ReadReplies(size_t count, std::vector<RedisReply>& replies) {
  // Does nothing after Send, which has already emptied the buffer.
  Flush();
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
