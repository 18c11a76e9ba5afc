#pragma once

#include <stdexcept>

namespace rollway {

// Bad input from the command line or a script: reported on stderr, exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rollway
