/*
 * Builds reply values and converts hiredis's reply trees into them. Each factory sets the kind and
 * the one field that goes with it, leaving the others at their defaults, which the accessors rely
 * on. Copy recurses through arrays and takes no ownership: the caller still frees the original.
 */
#include "server/redis/RedisReply.h"

#include <utility>

#include <hiredis.h>

namespace rollway::server {

RedisReply RedisReply::Integer(long long value) {
  RedisReply reply;
  reply.kind_ = Kind::Integer;
  reply.integer_ = value;
  return reply;
}

RedisReply RedisReply::String(std::string text) {
  RedisReply reply;
  reply.kind_ = Kind::String;
  reply.text_ = std::move(text);
  return reply;
}

RedisReply RedisReply::Status(std::string text) {
  // Shares String's handling of the text and then corrects the kind.
  RedisReply reply = String(std::move(text));
  reply.kind_ = Kind::Status;
  return reply;
}

RedisReply RedisReply::Error(std::string text) {
  RedisReply reply = String(std::move(text));
  reply.kind_ = Kind::Error;
  return reply;
}

RedisReply RedisReply::Array(std::vector<RedisReply> elements) {
  RedisReply reply;
  reply.kind_ = Kind::Array;
  reply.elements_ = std::move(elements);
  return reply;
}

RedisReply RedisReply::Copy(const redisReply& reply) {
  switch (reply.type) {
    case REDIS_REPLY_INTEGER:
      return Integer(reply.integer);
    case REDIS_REPLY_STRING:
      // The explicit length keeps zero bytes inside a binary value.
      return String(std::string(reply.str, reply.len));
    case REDIS_REPLY_STATUS:
      return Status(std::string(reply.str, reply.len));
    case REDIS_REPLY_ERROR:
      return Error(std::string(reply.str, reply.len));
    case REDIS_REPLY_ARRAY: {
      std::vector<RedisReply> elements;
      elements.reserve(reply.elements);
      for (size_t i = 0; i < reply.elements; ++i) {
        // An error nested in an array stays an Error element; the array itself does not report
        // IsError.
        elements.push_back(Copy(*reply.element[i]));
      }
      return Array(std::move(elements));
    }
    default:
      // Nil replies end here, and so does a type without a case above.
      return RedisReply();
  }
}

}  // namespace rollway::server
