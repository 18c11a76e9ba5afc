/*
 * Thin wrappers over SQLite's C calls that turn its result codes into PreferencesError, plus the
 * path and folder checks that decide how a file is opened. Both ways of opening end in one helper,
 * so every connection gets the same flags and error text. ReadsAsReadOnlyMedium tells whether the
 * immutable way applies; the caller picks it, as nothing here switches over by itself.
 */
#include "host/storage/SqliteCalls.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <sqlite3.h>
#include <unistd.h>

#include "platform/Preferences.h"

namespace rollway::sqlite {
namespace {

// SQLite's message describes the latest call on the connection, so this must run before any other
// call on `db`.
[[noreturn]] void Throw(const std::string& what, sqlite3* db) {
  throw PreferencesError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

sqlite3* OpenNamed(const char* name, const std::filesystem::path& path, int flags) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves out SQLite's lock on the connection, so two threads must not use it at the same
  // time.
  const int rc = sqlite3_open_v2(name, &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which owns the message: copy the text first,
    // then close. Closing null does nothing.
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw PreferencesError("Cannot open preferences " + Quoted(path) + ": " + message);
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

}  // namespace

bool BlamesTheMachine(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266 & 0xff
  // is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_AUTH:
    case SQLITE_PROTOCOL:
      return true;
    default:
      return false;
  }
}

std::string OneLine(std::string_view text) {
  std::string line;
  bool broken = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      broken = true;
      continue;
    }
    // The separator waits for the next ordinary character, so runs of breaks give one and those at
    // either end give none: "a\r\n\nb\n" becomes "a; b".
    if (broken && !line.empty()) line += "; ";
    broken = false;
    line += c;
  }
  return line;
}

std::string Quoted(const std::filesystem::path& path) {
  std::string quoted(1, '"');
  quoted += path.string();
  quoted += '"';
  return quoted;
}

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

std::string WhyFolderUnwritable(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty parent, meaning the current folder. Making a file in a folder
  // takes both write and search permission.
  if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0) return {};
  return std::error_code(errno, std::generic_category()).message();
}

bool ReadsAsReadOnlyMedium(const std::filesystem::path& path) {
  std::error_code ignored;
  return !WhyFolderUnwritable(path).empty() &&
         !std::filesystem::exists(WithSuffix(path, "-wal"), ignored);
}

// Every byte but the unreserved ones and '/' percent-encoded, so that no character of the
// path ('?', '#', '%') reads as part of the URI.
std::string ReadOnlyMediumUri(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path name = std::filesystem::absolute(path, ignored);
  // `absolute` returns an empty path when it fails; the path as given then serves, relative or
  // not.
  if (name.empty()) name = path;
  std::string uri = name.is_absolute() ? "file://" : "file:";
  for (const char c : name.string()) {
    // Through unsigned char, as a negative char would print as FFFFFFC3 rather than C3 and be cut
    // short in the four-byte buffer.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      uri += escape;
    }
  }
  return uri + "?immutable=1";
}

sqlite3* Open(const std::filesystem::path& path, int flags) {
  return OpenNamed(path.c_str(), path, flags);
}

sqlite3* OpenReadOnlyMedium(const std::filesystem::path& path) {
  // The URI is only for SQLite; errors still name the plain path.
  return OpenNamed(ReadOnlyMediumUri(path).c_str(), path, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Throw(std::string("Preferences: ") + sql, db);
  }
}

void Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
    Throw(std::string("Preferences: cannot prepare ") + sql, db);
  }
}

bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string& failure) {
  // One step only, so this suits statements that return no rows: SQLITE_ROW would count as
  // failure.
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  // Over several runs sharing `failure`, the first message stays.
  if (!done && failure.empty()) failure = sqlite3_errmsg(db);
  // Resetting readies the statement for its next run but keeps its bound values.
  sqlite3_reset(stmt);
  return done;
}

}  // namespace rollway::sqlite
