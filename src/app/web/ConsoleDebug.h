#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace rollway {

// The service layers' own debug lines, each to the browser's console at its debug level: seen
// when the console is asked for them, never as warnings.
class ConsoleDebug final : public std::ostream {
 public:
  ConsoleDebug() : std::ostream(&lines_) {}

 private:
  class Lines final : public std::streambuf {
   protected:
    int_type overflow(int_type c) override;

   private:
    std::string line_;
  };

  Lines lines_;
};

}  // namespace rollway
