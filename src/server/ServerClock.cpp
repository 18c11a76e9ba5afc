/*
 * Tells the time in milliseconds, from the file the environment variable names if there is one,
 * otherwise from the system clock.
 */
#include "server/ServerClock.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace rollway::server {

ServerClock ServerClock::FromEnvironment() {
  ServerClock clock;
  if (const char* file = std::getenv(kTestFileVariable); file != nullptr && *file != '\0') {
    clock.testFile_ = file;
  }
  return clock;
}

std::int64_t ServerClock::NowMs() const {
  if (testFile_) {
    std::ifstream in(*testFile_);
    double seconds = 0;
    // A file that is missing or does not start with a number falls through to the system clock;
    // "1.5" gives 1500.
    if (in >> seconds) {
      return static_cast<std::int64_t>(seconds * 1000);
    }
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace rollway::server
