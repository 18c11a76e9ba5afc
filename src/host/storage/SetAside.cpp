/*
 * Finds an unused, time-stamped name next to a file and moves an SQLite database there with its
 * log files. The name is chosen once for the whole group, so the moved log still matches its
 * database and SQLite can pair them again.
 */
#include "host/storage/SetAside.h"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "host/storage/SqliteCalls.h"
#include "platform/Preferences.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using sqlite::Quoted;
using sqlite::WithSuffix;

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // Fixed width with the largest unit first, so names with the same label sort by time.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

fs::path FreeNameBeside(const fs::path& path, std::string_view label) {
  const fs::path base = WithSuffix(path, "." + std::string(label) + "-" + UtcStamp());
  // The companions count too: rename replaces an existing target on POSIX, so a free main name
  // with a used "-wal" would cost that older log.
  const auto taken = [](const fs::path& candidate) {
    std::error_code ignored;
    return fs::exists(candidate, ignored) || fs::exists(WithSuffix(candidate, "-wal"), ignored) ||
           fs::exists(WithSuffix(candidate, "-shm"), ignored);
  };
  fs::path name = base;
  // Every try starts from `base`, so a second file within the same second ends in "-2" and a third
  // in "-3", not "-2-3".
  for (int n = 2; taken(name); ++n) name = WithSuffix(base, "-" + std::to_string(n));
  return name;
}

// The companions go first: a log left behind next to a new database would be replayed into it.
fs::path KeepAside(const fs::path& path) {
  const fs::path aside = FreeNameBeside(path, "unusable");
  const auto move = [](const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
      throw PreferencesError("Cannot keep " + Quoted(from) + " aside as " + Quoted(to) + ": " +
                             error.message());
    }
  };
  for (const std::string_view companion : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(WithSuffix(path, companion), ignored)) {
      move(WithSuffix(path, companion), WithSuffix(aside, companion));
    }
  }
  // Reached only once each companion found has moved; a failure above throws with the database
  // still at its own path.
  move(path, aside);
  return aside;
}

}  // namespace rollway
