#include "host/storage/LeaderboardStore.h"

#include <sqlite3.h>

namespace rollway {
namespace {

// No checkpoint during play: SQLite's automatic one would fsync on the game thread every
// thousand reports; the log is folded into the file when the store closes.
constexpr const char* kSetUp =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "PRAGMA wal_autocheckpoint = 0;"
    "CREATE TABLE IF NOT EXISTS scores("
    "leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL, "
    "PRIMARY KEY (leaderboard, score)) WITHOUT ROWID";
constexpr const char* kInsert = "INSERT OR IGNORE INTO scores VALUES (?1, ?2, ?3)";
constexpr const char* kTop =
    "SELECT score, reported_at FROM scores WHERE leaderboard = ?1 ORDER BY score DESC LIMIT ?2";
// Only another copy of the game can hold the lock; a frame must not wait long for it.
constexpr int kBusyTimeoutMs = 100;

// Clears bindings and resets the statement when the step is done, whatever the outcome.
class Use {
 public:
  explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace

LeaderboardStore::LeaderboardStore(const std::filesystem::path& path, std::ostream& problems)
    : problems_(problems) {
  const int opened =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (opened == SQLITE_OK) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (opened != SQLITE_OK || sqlite3_exec(db_, kSetUp, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_, kTop, -1, &top_, nullptr) != SQLITE_OK) {
    problems_ << "rollway: the leaderboard " << path.string()
              << " cannot be used: " << (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory")
              << '\n';
    Close();
  }
}

LeaderboardStore::~LeaderboardStore() { Close(); }

void LeaderboardStore::Close() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(top_);
  sqlite3_close(db_);
  insert_ = top_ = nullptr;
  db_ = nullptr;
}

bool LeaderboardStore::Report(const std::string& leaderboardId, std::int64_t score,
                              std::int64_t reportedAt) {
  if (!Usable()) return false;
  Use use(insert_);
  sqlite3_bind_text(insert_, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int64(insert_, 2, score);
  sqlite3_bind_int64(insert_, 3, reportedAt);
  if (sqlite3_step(insert_) == SQLITE_DONE) return true;
  problems_ << "rollway: a leaderboard report was not kept: " << sqlite3_errmsg(db_) << '\n';
  return false;
}

std::vector<LeaderboardEntry> LeaderboardStore::Top(const std::string& leaderboardId,
                                                    int count) const {
  std::vector<LeaderboardEntry> entries;
  if (!Usable()) return entries;
  Use use(top_);
  sqlite3_bind_text(top_, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(top_, 2, count);
  while (sqlite3_step(top_) == SQLITE_ROW) {
    entries.push_back({sqlite3_column_int64(top_, 0), sqlite3_column_int64(top_, 1)});
  }
  return entries;
}

}  // namespace rollway
