#include "host/SqlitePreferences.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "platform/Log.h"

namespace rollway {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// Rewritten after every truncation so that the log's header, and the fsync SQLite gives it,
// are written here rather than by the next Save.
constexpr const char* kSeedLog = "PRAGMA user_version = 1";

// Only another process can hold the write lock; waiting long for it would stall a frame.
constexpr int kGameBusyTimeoutMs = 100;
// The background connections may wait: a TRUNCATE checkpoint waits for readers, and opening or
// closing a connection takes the file lock for a moment.
constexpr int kCheckpointBusyTimeoutMs = 2000;

// Raised while reading a file that turns out not to be a preferences database.
struct Unusable {
  std::string reason;
};

bool IsContentError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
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

[[noreturn]] void Fail(const std::string& what, sqlite3* db) {
  throw PreferencesError(what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) Raise(rc);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Raise(rc);
  }
  sqlite3_stmt* get() const { return stmt_; }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }

 private:
  [[noreturn]] void Raise(int rc) const {
    if (IsContentError(rc)) throw Unusable{sqlite3_errmsg(db_)};
    Fail("Cannot read preferences", db_);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* OpenConnection(const std::filesystem::path& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw PreferencesError("Cannot open preferences " + Quoted(path) + ": " + message);
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

void Exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail(std::string("Preferences: ") + sql, db);
  }
}

void PrepareStatement(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
    Fail(std::string("Preferences: cannot prepare ") + sql, db);
  }
}

// Ours is exactly one table, (key TEXT primary key, value INTEGER), or nothing yet. True when
// the table is there.
bool CheckSchema(sqlite3* db) {
  Statement objects(db, "SELECT type, name FROM sqlite_schema");
  std::vector<std::pair<std::string, std::string>> found;
  while (objects.Step()) found.emplace_back(objects.Text(0), objects.Text(1));
  if (found.empty()) return false;
  if (found.size() != 1 ||
      found[0] != std::pair<std::string, std::string>("table", "preferences")) {
    std::string names;
    for (const auto& [type, name] : found) names += (names.empty() ? "" : ", ") + type + " " + name;
    throw Unusable{"it holds " + names};
  }
  Statement columns(db, "SELECT name, type, pk FROM pragma_table_info('preferences')");
  std::vector<std::string> shape;
  while (columns.Step()) {
    shape.push_back(columns.Text(0) + " " + columns.Text(1) + " " + columns.Text(2));
  }
  if (shape != std::vector<std::string>{"key TEXT 1", "value INTEGER 0"}) {
    throw Unusable{"table preferences has other columns"};
  }
  return true;
}

void CheckIntegrity(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  const std::string verdict = check.Step() ? check.Text(0) : "no verdict";
  if (verdict != "ok") throw Unusable{"integrity check: " + verdict};
}

std::map<std::string, std::int32_t, std::less<>> LoadValues(sqlite3* db) {
  std::map<std::string, std::int32_t, std::less<>> values;
  Statement rows(db, "SELECT key, value FROM preferences");
  while (rows.Step()) {
    const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT ||
        sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER || value < INT32_MIN ||
        value > INT32_MAX) {
      throw Unusable{"a stored value is not a 32-bit integer under a text key"};
    }
    values.emplace(rows.Text(0), static_cast<std::int32_t>(value));
  }
  return values;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames the file and its log companions to a fresh name beside it. The companions go first:
// a log left behind next to a new database would be replayed into it.
std::filesystem::path KeepAside(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const fs::path base = WithSuffix(path, ".unusable-" + UtcStamp());
  const auto taken = [](const fs::path& candidate) {
    std::error_code ignored;
    return fs::exists(candidate, ignored) || fs::exists(WithSuffix(candidate, "-wal"), ignored) ||
           fs::exists(WithSuffix(candidate, "-shm"), ignored);
  };
  fs::path aside = base;
  for (int n = 2; taken(aside); ++n) aside = WithSuffix(base, "-" + std::to_string(n));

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
  move(path, aside);
  return aside;
}

void ConfigureLog(sqlite3* db) {
  // A save writes one page into the log. Small pages keep the log small, and with it the fsync
  // of a background checkpoint, which otherwise holds up the game's writes to the same file.
  // Takes effect only on a new file.
  Exec(db, "PRAGMA page_size = 1024");
  Statement mode(db, "PRAGMA journal_mode = WAL");
  if (!mode.Step() || mode.Text(0) != "wal") {
    throw PreferencesError("Preferences: the database refuses WAL mode");
  }
  Exec(db, "PRAGMA synchronous = NORMAL");
  // The automatic checkpoint would run inside a Save; the background thread does it instead.
  sqlite3_wal_autocheckpoint(db, 0);
}

// TRUNCATE syncs the log, copies it into the database, syncs that and empties the log.
int TruncateCheckpoint(sqlite3* db, std::string_view when) {
  const int rc =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Preferences: checkpoint " + std::string(when) + " failed: " + sqlite3_errmsg(db));
  }
  return rc;
}

void SeedLog(sqlite3* db) {
  if (sqlite3_exec(db, kSeedLog, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error(std::string("Preferences: cannot restart the log: ") + sqlite3_errmsg(db));
  }
}

class Pin {
 public:
  explicit Pin(sqlite3* db) : db_(db) {}
  ~Pin() { Release(); }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

  // A read transaction that uses the log: while it is open no writer can rewind the log.
  void Hold() {
    Release();
    bool held = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* read = nullptr;
    held = held && sqlite3_prepare_v2(db_, "SELECT count(*) FROM preferences", -1, &read,
                                      nullptr) == SQLITE_OK;
    held = held && sqlite3_step(read) == SQLITE_ROW;
    sqlite3_finalize(read);
    if (!held && !warned_) {
      warned_ = true;
      Log::Error(std::string("Preferences: cannot hold the log open: ") + sqlite3_errmsg(db_));
    }
  }
  void Release() {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_;
  bool warned_ = false;
};

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path path) : path_(std::move(path)) {
  const auto release = [this] {
    StopCheckpointer();
    for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  };
  try {
    Open();
    Prepare();
    StartCheckpointer();
  } catch (const Unusable& unusable) {
    // The file was checked already; damage found now is an I/O failure.
    release();
    throw PreferencesError("Preferences " + Quoted(path_) + ": " + unusable.reason);
  } catch (...) {
    release();
    throw;
  }
}

SqlitePreferences::~SqlitePreferences() {
  StopCheckpointer();
  TruncateCheckpoint(db_, "on close");
  for (sqlite3_stmt* stmt : {begin_, upsert_, commit_, rollback_}) sqlite3_finalize(stmt);
  if (sqlite3_close(db_) != SQLITE_OK) {
    Log::Error("Preferences: closing " + Quoted(path_) + " failed: " + sqlite3_errmsg(db_));
  }
}

void SqlitePreferences::Open() {
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  db_ = OpenConnection(path_, kFlags);
  // Until the file is known to be ours, closing must not fold its log into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    CheckIntegrity(db_);
    if (CheckSchema(db_)) values_ = LoadValues(db_);
  } catch (const Unusable& unusable) {
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    const std::filesystem::path aside = KeepAside(path_);
    Log::Error("Preferences: " + Quoted(path_) + " is not a usable database (" + unusable.reason +
               "); kept it aside as " + Quoted(aside) + " and started empty");
    db_ = OpenConnection(path_, kFlags);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  ConfigureLog(db_);
  sqlite3_busy_timeout(db_, kGameBusyTimeoutMs);
  Exec(db_, kCreateTable);
  // Whatever an earlier run left in the log goes into the database now, while a wait is cheap.
  TruncateCheckpoint(db_, "on open");
  SeedLog(db_);
  // Replaces the (disabled) automatic checkpoint hook.
  sqlite3_wal_hook(db_, &SqlitePreferences::WalHook, this);
}

void SqlitePreferences::Prepare() {
  PrepareStatement(db_, "BEGIN IMMEDIATE", &begin_);
  PrepareStatement(db_,
                   "INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert_);
  PrepareStatement(db_, "COMMIT", &commit_);
  PrepareStatement(db_, "ROLLBACK", &rollback_);
}

std::int32_t SqlitePreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto found = values_.find(key);
  return found == values_.end() ? defaultValue : found->second;
}

bool SqlitePreferences::HasKey(std::string_view key) const { return values_.contains(key); }

void SqlitePreferences::SetInt(std::string_view key, std::int32_t value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (found->second == value) {
    return;
  } else {
    found->second = value;
  }
  if (!pending_.contains(key)) pending_.emplace(key);
}

void SqlitePreferences::Save() {
  if (pending_.empty()) return;
  std::string failure;
  const auto run = [&](sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE && failure.empty()) failure = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    return failure.empty();
  };
  bool saved = run(begin_);
  for (auto key = pending_.begin(); saved && key != pending_.end(); ++key) {
    sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, values_.find(*key)->second);
    saved = run(upsert_);
    sqlite3_clear_bindings(upsert_);
  }
  saved = saved && run(commit_);
  if (!saved) {
    if (sqlite3_get_autocommit(db_) == 0) run(rollback_);
    // The values stay pending, so the next Save tries them again.
    throw PreferencesError("Saving preferences to " + Quoted(path_) + " failed: " + failure);
  }
  pending_.clear();
}

void SqlitePreferences::Checkpoint() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++fullRequested_;
  wake_.notify_one();
  fullDone_.wait(lock, [&] { return fullCompleted_ >= ticket; });
}

std::map<std::string, std::int32_t> SqlitePreferences::Snapshot() const {
  return {values_.begin(), values_.end()};
}

int SqlitePreferences::WalHook(void* self, sqlite3*, const char*, int frames) {
  static_cast<SqlitePreferences*>(self)->OnCommit(frames);
  return SQLITE_OK;
}

void SqlitePreferences::OnCommit(int frames) {
  logFrames_.store(frames, std::memory_order_relaxed);
  if (frames < checkpointAt_.load(std::memory_order_relaxed)) return;
  // One request per threshold crossing; the checkpointer sets the next one.
  checkpointAt_.store(INT_MAX, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    passiveWanted_ = true;
  }
  wake_.notify_one();
}

void SqlitePreferences::StartCheckpointer() {
  constexpr int kFlags = SQLITE_OPEN_READWRITE;
  checkpointDb_ = OpenConnection(path_, kFlags);
  pinDb_ = OpenConnection(path_, kFlags);
  for (sqlite3* db : {checkpointDb_, pinDb_}) sqlite3_wal_autocheckpoint(db, 0);
  Exec(checkpointDb_, "PRAGMA synchronous = NORMAL");
  for (sqlite3* db : {checkpointDb_, pinDb_}) sqlite3_busy_timeout(db, kCheckpointBusyTimeoutMs);
  checkpointer_ = std::thread([this] { RunCheckpointer(); });
}

void SqlitePreferences::StopCheckpointer() {
  if (checkpointer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    checkpointer_.join();
  }
  sqlite3_close(pinDb_);
  sqlite3_close(checkpointDb_);
  pinDb_ = checkpointDb_ = nullptr;
}

void SqlitePreferences::RunCheckpointer() {
  Pin pin(pinDb_);
  pin.Hold();
  for (;;) {
    Request request = Request::None;
    std::uint64_t ticket = 0;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock,
                 [&] { return stopping_ || passiveWanted_ || fullRequested_ != fullCompleted_; });
      if (stopping_) break;
      ticket = fullRequested_;
      request = ticket != fullCompleted_ ? Request::Full : Request::Passive;
      passiveWanted_ = false;
    }

    if (request == Request::Passive) {
      // Re-pinned at the end of the log, which holds frames not yet checkpointed (that is why
      // we are here), so no Save can rewind the log in between.
      pin.Hold();
      int logFrames = 0;
      int copied = 0;
      const int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                               &logFrames, &copied);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Log::Error(std::string("Preferences: background checkpoint failed: ") +
                   sqlite3_errmsg(checkpointDb_));
      }
      // After a failure, wait for another batch of frames rather than retrying at every commit.
      const int base = rc == SQLITE_OK ? copied : logFrames_.load(std::memory_order_relaxed);
      checkpointAt_.store(base + kBackgroundCheckpointFrames, std::memory_order_relaxed);
    } else {
      // The game thread is waiting in Checkpoint(), so nothing writes meanwhile.
      pin.Release();
      TruncateCheckpoint(checkpointDb_, "on request");
      SeedLog(checkpointDb_);
      pin.Hold();
      checkpointAt_.store(kBackgroundCheckpointFrames, std::memory_order_relaxed);
      {
        std::lock_guard lock(mutex_);
        fullCompleted_ = ticket;
      }
      fullDone_.notify_all();
    }
  }
}

}  // namespace rollway
