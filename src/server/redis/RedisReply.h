#pragma once

#include <string>
#include <vector>

struct redisReply;

namespace rollway::server {

// One reply of Redis, copied out of hiredis's so that it outlives the connection it came from.
class RedisReply {
 public:
  enum class Kind { Nil, Integer, String, Status, Error, Array };

  RedisReply() = default;  // Nil
  static RedisReply Integer(long long value);
  static RedisReply String(std::string text);
  static RedisReply Status(std::string text);
  static RedisReply Error(std::string text);
  static RedisReply Array(std::vector<RedisReply> elements);
  static RedisReply Copy(const redisReply& reply);

  Kind kind() const { return kind_; }
  bool IsNil() const { return kind_ == Kind::Nil; }
  bool IsError() const { return kind_ == Kind::Error; }
  // 0 unless an Integer.
  long long integer() const { return integer_; }
  // The text of a String, Status or Error; empty otherwise.
  const std::string& text() const { return text_; }
  // The elements of an Array; empty otherwise.
  const std::vector<RedisReply>& elements() const { return elements_; }

 private:
  Kind kind_ = Kind::Nil;
  long long integer_ = 0;
  std::string text_;
  std::vector<RedisReply> elements_;
};

}  // namespace rollway::server
