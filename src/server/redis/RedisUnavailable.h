#pragma once

#include <stdexcept>

namespace rollway::server {

// Redis could not be reached, or did not confirm what was asked of it: the request answers 503.
class RedisUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rollway::server
