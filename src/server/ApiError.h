#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rollway::server {

// A request the API refuses: its status, the word of ErrorCodes.h and a sentence for people.
class ApiError : public std::runtime_error {
 public:
  ApiError(int statusCode, std::string_view errorCode, const std::string& text, int retryAfter = 0)
      : std::runtime_error(text),
        status(statusCode),
        code(errorCode),
        retryAfterSeconds(retryAfter) {}

  int status;
  std::string_view code;
  int retryAfterSeconds;  // 0: no Retry-After
};

}  // namespace rollway::server
