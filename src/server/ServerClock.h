#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rollway::server {

// The time the spans and limits go by: the system's, or for tests the number of seconds since the
// epoch written in a file, read again at every question so that a test can move time.
class ServerClock {
 public:
  // The environment variable naming that file; never set outside tests.
  static constexpr const char* kTestFileVariable = "ROLLWAY_SERVER_TEST_CLOCK_FILE";

  static ServerClock FromEnvironment();

  // Milliseconds since 1970-01-01 UTC.
  std::int64_t NowMs() const;

 private:
  std::optional<std::string> testFile_;
};

}  // namespace rollway::server
