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
    "PRIMARY KEY (leaderboard, score)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS outbox("
    "leaderboard TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kInsert = "INSERT OR IGNORE INTO scores VALUES (?1, ?2, ?3)";
constexpr const char* kTop =
    "SELECT score, reported_at FROM scores WHERE leaderboard = ?1 AND reported_at >= ?3 "
    "ORDER BY score DESC LIMIT ?2";
constexpr const char* kQueue =
    "INSERT INTO outbox VALUES (?1, ?2) "
    "ON CONFLICT (leaderboard) DO UPDATE SET score = max(score, excluded.score)";
constexpr const char* kDelivered = "DELETE FROM outbox WHERE leaderboard = ?1 AND score <= ?2";
constexpr const char* kClearOutbox = "DELETE FROM outbox";
constexpr const char* kAllScores =
    "SELECT leaderboard, score, reported_at FROM scores ORDER BY leaderboard, score DESC";
constexpr const char* kOutbox = "SELECT leaderboard, score FROM outbox ORDER BY leaderboard";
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
  if (sqlite3_step(insert_) == SQLITE_DONE) {
    Changed();
    return true;
  }
  problems_ << "rollway: a leaderboard report was not kept: " << sqlite3_errmsg(db_) << '\n';
  return false;
}

std::vector<LeaderboardEntry> LeaderboardStore::Top(const std::string& leaderboardId, int count,
                                                    std::int64_t since) const {
  std::vector<LeaderboardEntry> entries;
  if (!Usable()) return entries;
  Use use(top_);
  sqlite3_bind_text(top_, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()),
                    SQLITE_TRANSIENT);
  sqlite3_bind_int(top_, 2, count);
  sqlite3_bind_int64(top_, 3, since);
  while (sqlite3_step(top_) == SQLITE_ROW) {
    entries.push_back({sqlite3_column_int64(top_, 0), sqlite3_column_int64(top_, 1)});
  }
  return entries;
}

bool LeaderboardStore::Queue(const std::string& leaderboardId, std::int64_t score) {
  return Change(kQueue, leaderboardId, score);
}

void LeaderboardStore::Delivered(const std::string& leaderboardId, std::int64_t score) {
  Change(kDelivered, leaderboardId, score);
}

void LeaderboardStore::ClearOutbox() { Change(kClearOutbox, "", 0); }

bool LeaderboardStore::Change(const char* sql, const std::string& leaderboardId,
                              std::int64_t score) {
  if (!Usable()) return false;
  sqlite3_stmt* stmt = nullptr;
  bool done = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK;
  if (done) {
    sqlite3_bind_text(stmt, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, score);  // binding what a statement lacks is harmless
    done = sqlite3_step(stmt) == SQLITE_DONE;
  }
  sqlite3_finalize(stmt);
  if (!done) {
    problems_ << "rollway: the leaderboard's outbox: " << sqlite3_errmsg(db_) << '\n';
    return false;
  }
  Changed();
  return true;
}

void LeaderboardStore::EachRow(const char* sql,
                               const std::function<void(sqlite3_stmt*)>& row) const {
  sqlite3_stmt* stmt = nullptr;
  if (Usable() && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
  }
  sqlite3_finalize(stmt);
}

std::string LeaderboardStore::Column(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text != nullptr ? text : "";
}

std::vector<LeaderboardStore::Pending> LeaderboardStore::Outbox() const {
  std::vector<Pending> pending;
  EachRow(kOutbox, [&pending](sqlite3_stmt* stmt) {
    pending.push_back({Column(stmt, 0), sqlite3_column_int64(stmt, 1)});
  });
  return pending;
}

std::vector<LeaderboardStore::Row> LeaderboardStore::AllScores() const {
  std::vector<Row> rows;
  EachRow(kAllScores, [&rows](sqlite3_stmt* stmt) {
    rows.push_back({Column(stmt, 0), sqlite3_column_int64(stmt, 1), sqlite3_column_int64(stmt, 2)});
  });
  return rows;
}

}  // namespace rollway
