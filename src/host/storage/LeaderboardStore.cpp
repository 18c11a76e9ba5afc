#include "host/storage/LeaderboardStore.h"

#include <algorithm>

#include <sqlite3.h>

#include "host/storage/SetAside.h"
#include "host/storage/SqliteCalls.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using sqlite::Quoted;

struct SchemaObject {
  const char* type;
  const char* name;
  // As SQLite keeps it in the schema, which is how it is made.
  const char* sql;
};

// Everything the file may hold. An object of any other name, kind or shape (a trigger that would
// run inside our writes, say) makes the file not ours. A new table is one more line.
constexpr SchemaObject kSchema[] = {
    {"table", "scores",
     "CREATE TABLE scores(leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER "
     "NOT NULL, PRIMARY KEY (leaderboard, score)) WITHOUT ROWID"},
    {"table", "outbox",
     "CREATE TABLE outbox(leaderboard TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT "
     "ROWID"},
};

// No checkpoint during play: SQLite's automatic one would fsync on the game thread every
// thousand reports; the log is folded into the file when the store closes.
constexpr const char* kSetUp =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = NORMAL;"
    "PRAGMA wal_autocheckpoint = 0";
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

// The file is not a leaderboard of ours.
struct Unusable {
  std::string reason;
};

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

std::string Message(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// A refusal by SQLite: the file's fault, or the machine's.
[[noreturn]] void Refuse(sqlite3* db, int rc) {
  if (!sqlite::BlamesTheMachine(rc)) throw Unusable{Message(db)};
  throw PreferencesError(Message(db));
}

// Each row of `sql`, its columns as text.
std::vector<std::vector<std::string>> Rows(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) Refuse(db, rc);
  std::vector<std::vector<std::string>> rows;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      row.emplace_back(text != nullptr ? text : "");
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) Refuse(db, rc);
  return rows;
}

// SQLite's verdict on the file, then ours: nothing in it but what kSchema lists. Returns the
// names of the objects it holds.
std::vector<std::string> Check(sqlite3* db) {
  std::string verdict;
  for (const auto& row : Rows(db, "PRAGMA integrity_check")) {
    verdict += (verdict.empty() ? "" : "; ") + row.at(0);
  }
  if (verdict != "ok") throw Unusable{"integrity check: " + sqlite::OneLine(verdict)};
  std::vector<std::string> present;
  for (const auto& row : Rows(db, "SELECT type, name, sql FROM sqlite_schema")) {
    present.push_back(row[1]);
    bool ours = false;
    for (const SchemaObject& object : kSchema) {
      ours = ours || (row[0] == object.type && row[1] == object.name && row[2] == object.sql);
    }
    if (!ours) throw Unusable{"it holds " + row[0] + " " + row[1] + ", which is not ours"};
  }
  return present;
}

sqlite3* Open(const fs::path& path, bool readOnlyMedium) {
  sqlite3* db = nullptr;
  const int rc =
      readOnlyMedium
          ? sqlite3_open_v2(sqlite::ReadOnlyMediumUri(path).c_str(), &db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
          : sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = Message(db);
    sqlite3_close(db);
    throw PreferencesError(message);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not fold its log into it; and nothing
  // stored in it ever runs inside our statements.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return db;
}

}  // namespace

LeaderboardStore::LeaderboardStore(const fs::path& path, std::ostream& problems)
    : problems_(problems) {
  try {
    if (path != ":memory:" && sqlite::ReadsAsReadOnlyMedium(path)) {
      OpenReadOnlyMedium(path);
      return;
    }
    db_ = Open(path, /*readOnlyMedium=*/false);
    std::vector<std::string> present;
    try {
      present = Check(db_);
    } catch (const Unusable& unusable) {
      sqlite3_close(db_);
      db_ = nullptr;
      const fs::path aside = KeepAside(path);
      Log::Error("Leaderboard: " + Quoted(path) + " is not a usable database (" + unusable.reason +
                 "); kept it aside as " + Quoted(aside) + " and started empty");
      db_ = Open(path, /*readOnlyMedium=*/false);
    }
    SetUp(present);
  } catch (const std::exception& error) {
    Log::Error("Leaderboard: " + Quoted(path) + " cannot be used (" + error.what() +
               "); scores are not kept");
    Close();
  } catch (const Unusable& unusable) {
    // Refused again once set aside (SQLite cannot make the file it needs), or refused where it
    // cannot be set aside.
    Log::Error("Leaderboard: " + Quoted(path) + " cannot be used (" + unusable.reason +
               "); scores are not kept");
    Close();
  }
}

LeaderboardStore::~LeaderboardStore() { Close(); }

// The boards as the file holds them, and no new scores: the preferences' line tells the player
// that nothing is saved, so this one is not an error.
void LeaderboardStore::OpenReadOnlyMedium(const fs::path& path) {
  const std::string why = sqlite::WhyFolderUnwritable(path);
  std::error_code ignored;
  if (!fs::exists(path, ignored)) {
    Log::Info("Leaderboard: " + Quoted(path) +
              " cannot be made, as its folder cannot be written (" + why +
              "); scores are not kept");
    return;
  }
  db_ = Open(path, /*readOnlyMedium=*/true);
  Check(db_);
  Prepare();
  Log::Info("Leaderboard: " + Quoted(path) + " is only read, as its folder cannot be written (" +
            why + "); new scores are not kept");
}

void LeaderboardStore::SetUp(const std::vector<std::string>& present) {
  const auto exec = [this](const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Refuse(db_, sqlite3_extended_errcode(db_));
    }
  };
  exec(kSetUp);
  for (const SchemaObject& object : kSchema) {
    if (std::find(present.begin(), present.end(), object.name) == present.end()) exec(object.sql);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  Prepare();
}

void LeaderboardStore::Prepare() {
  for (const auto& [sql, stmt] : {std::pair{kInsert, &insert_}, std::pair{kTop, &top_}}) {
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) != SQLITE_OK) {
      Refuse(db_, sqlite3_extended_errcode(db_));
    }
  }
}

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
