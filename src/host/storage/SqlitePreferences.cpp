#include "host/storage/SqlitePreferences.h"

#include <array>
#include <climits>
#include <cstdio>
#include <ctime>
#include <exception>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Log.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, checksum INTEGER) WITHOUT ROWID";
// Rewritten after every rewind so that the log's header, and the fsync SQLite gives it, are
// written by the background thread rather than by the next Save.
constexpr const char* kSeedLog = "PRAGMA user_version = 1";

// A Save waits this long at most for the background thread's commit after a rewind.
constexpr std::chrono::milliseconds kGameWaitForRewind{250};
// The background connections may wait a little: opening or closing a connection takes the file
// lock for a moment. Never long, so that closing the store never waits long for them.
constexpr int kCheckpointBusyTimeoutMs = 100;

// Raised while reading a file that turns out not to be a preferences database.
struct Unusable {
  std::string reason;
};

// SQLite's refusals of a file are the file's fault, except these, which blame the machine or
// another program: the file is then left as it is.
bool BlamesTheMachine(int rc) {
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

// SQLite could not make or grow the -shm file that connections to a log share.
bool IsSharedIndexFailure(int extendedCode) {
  return extendedCode == SQLITE_IOERR_SHMOPEN || extendedCode == SQLITE_IOERR_SHMSIZE ||
         extendedCode == SQLITE_IOERR_SHMMAP || extendedCode == SQLITE_FULL;
}

// CRC-32 (the polynomial of zip and PNG) of the key's bytes followed by the value's four bytes,
// low byte first. It finds every single flipped bit, which SQLite's own checks do not.
std::int64_t RowChecksum(std::string_view key, std::int32_t value) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> crcs{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t crc = n;
      for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
      crcs[n] = crc;
    }
    return crcs;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  const auto add = [&](unsigned char byte) { crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8); };
  for (const char c : key) add(static_cast<unsigned char>(c));
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned char>(bits >> shift));
  return static_cast<std::int64_t>(crc ^ 0xFFFFFFFFu);
}

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '"');
  quoted += path.string();
  quoted += '"';
  return quoted;
}

// A key as read from a damaged file: anything but printable ASCII is shown as \xNN.
std::string EscapedKey(std::string_view key) {
  std::string text(1, '"');
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      text += escape;
    } else {
      text += c;
    }
  }
  return text + '"';
}

fs::path WithSuffix(fs::path path, std::string_view suffix) {
  path += std::string(suffix);
  return path;
}

[[noreturn]] void Throw(const std::string& what, sqlite3* db) {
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
    if (!BlamesTheMachine(rc)) throw Unusable{sqlite3_errmsg(db_)};
    Throw("Cannot read preferences", db_);
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* OpenConnection(const fs::path& path, int flags) {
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
    Throw(std::string("Preferences: ") + sql, db);
  }
}

void PrepareStatement(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
    Throw(std::string("Preferences: cannot prepare ") + sql, db);
  }
}

// Runs a prepared statement to its end and resets it; false (with the message) on failure.
bool Run(sqlite3* db, sqlite3_stmt* stmt, std::string& failure) {
  const bool done = sqlite3_step(stmt) == SQLITE_DONE;
  if (!done && failure.empty()) failure = sqlite3_errmsg(db);
  sqlite3_reset(stmt);
  return done;
}

// Ours is exactly one table, (key TEXT primary key, value INTEGER[, checksum INTEGER]), or
// nothing yet; files written before rows had checksums lack that column.
std::string DescribeSchema(sqlite3* db, std::vector<std::string>& columns) {
  Statement objects(db, "SELECT type, name FROM sqlite_schema");
  std::vector<std::pair<std::string, std::string>> found;
  while (objects.Step()) found.emplace_back(objects.Text(0), objects.Text(1));
  std::string names;
  for (const auto& [type, name] : found) names += (names.empty() ? "" : ", ") + type + " " + name;
  if (found.size() == 1 &&
      found[0] == std::pair<std::string, std::string>("table", "preferences")) {
    Statement shape(db, "SELECT name, type, pk FROM pragma_table_info('preferences')");
    while (shape.Step())
      columns.push_back(shape.Text(0) + " " + shape.Text(1) + " " + shape.Text(2));
  }
  return names;
}

void CheckIntegrity(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  const std::string verdict = check.Step() ? check.Text(0) : "no verdict";
  if (verdict != "ok") throw Unusable{"integrity check: " + verdict};
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// "<path>.<label>-<UTC time>", with a number added while that or its companions exist.
fs::path FreeNameBeside(const fs::path& path, std::string_view label) {
  const fs::path base = WithSuffix(path, "." + std::string(label) + "-" + UtcStamp());
  const auto taken = [](const fs::path& candidate) {
    std::error_code ignored;
    return fs::exists(candidate, ignored) || fs::exists(WithSuffix(candidate, "-wal"), ignored) ||
           fs::exists(WithSuffix(candidate, "-shm"), ignored);
  };
  fs::path name = base;
  for (int n = 2; taken(name); ++n) name = WithSuffix(base, "-" + std::to_string(n));
  return name;
}

// Renames the file and its log companions to a fresh name beside it. The companions go first:
// a log left behind next to a new database would be replayed into it.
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
  move(path, aside);
  return aside;
}

// A page-for-page copy of what the connection reads, log included, beside the file.
fs::path KeepCopy(sqlite3* db, const fs::path& path) {
  const fs::path copy = FreeNameBeside(path, "damaged");
  sqlite3* out = OpenConnection(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3_backup* backup = sqlite3_backup_init(out, "main", db, "main");
  const int rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(out);
  sqlite3_backup_finish(backup);
  const std::string message = sqlite3_errmsg(out);
  sqlite3_close(out);
  if (rc != SQLITE_DONE) {
    std::error_code ignored;
    fs::remove(copy, ignored);
    throw PreferencesError("Cannot copy " + Quoted(path) + " to " + Quoted(copy) + ": " + message);
  }
  return copy;
}

void ConfigureLog(sqlite3* db) {
  // A save writes one page into the log. Small pages keep the log small, and with it the fsync
  // of a background checkpoint, which otherwise holds up the game's writes to the same file.
  // Takes effect only on a new file.
  Exec(db, "PRAGMA page_size = 1024");
  Statement mode(db, "PRAGMA journal_mode = WAL");
  if (!mode.Step() || mode.Text(0) != "wal") {
    throw PreferencesError(std::string("the database refuses WAL mode: ") + sqlite3_errmsg(db));
  }
  Exec(db, "PRAGMA synchronous = NORMAL");
  // The automatic checkpoint would run inside a Save; the background thread does it instead.
  sqlite3_wal_autocheckpoint(db, 0);
}

bool SeedLog(sqlite3* db) {
  return sqlite3_exec(db, kSeedLog, nullptr, nullptr, nullptr) == SQLITE_OK;
}

class ErrorOnce {
 public:
  void Report(const std::string& line) {
    if (reported_) return;
    reported_ = true;
    Log::Error(line);
  }
  void Clear() { reported_ = false; }

 private:
  bool reported_ = false;
};

class Pin {
 public:
  explicit Pin(sqlite3* db) : db_(db) {}
  ~Pin() { Release(); }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;

  // A read transaction that uses the log: while it is open no writer can rewind the log. Only
  // while the log holds frames not yet in the database does the read use the log at all.
  void Hold() {
    Release();
    bool held = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* read = nullptr;
    held = held && sqlite3_prepare_v2(db_, "SELECT count(*) FROM preferences", -1, &read,
                                      nullptr) == SQLITE_OK;
    held = held && sqlite3_step(read) == SQLITE_ROW;
    sqlite3_finalize(read);
    if (!held) {
      errors_.Report(std::string("Preferences: cannot hold the log open: ") + sqlite3_errmsg(db_));
    }
  }
  void Release() {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }

 private:
  sqlite3* db_;
  ErrorOnce errors_;
};

// Everything in the log is in the database: start the log again from its beginning, with the
// first commit (and the sync SQLite gives it) made here. A Save meanwhile waits for it.
void RewindLog(sqlite3* db, Pin& pin, std::atomic<bool>& rewinding,
               std::atomic<std::uint64_t>& rewinds) {
  pin.Release();
  rewinding.store(true, std::memory_order_release);
  SeedLog(db);  // refused while a Save holds the lock: a later checkpoint rewinds
  // Counted before the flag drops, so a Save that sees the flag down also sees the count move.
  rewinds.fetch_add(1, std::memory_order_release);
  rewinding.store(false, std::memory_order_release);
  pin.Hold();
}

// The -wal and -shm files that a read-only connection made took the file's read-only mode;
// once the file is writable again they must be too, or SQLite keeps to reading.
void MatchCompanionModes(const fs::path& path) {
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) return;
  for (const std::string_view companion : {"-wal", "-shm"}) {
    const fs::path name = WithSuffix(path, companion);
    struct stat made {};
    if (stat(name.c_str(), &made) == 0 && made.st_uid == geteuid()) {
      chmod(name.c_str(), file.st_mode & 07777);
    }
  }
}

// Why the file cannot be opened for writing, in the system's words.
std::string WhyNotWritable(const fs::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return "SQLite can only read the file";
  }
  return "cannot open the file for writing: " +
         std::error_code(errno, std::generic_category()).message();
}

}  // namespace

SqlitePreferences::SqlitePreferences(std::filesystem::path path) : path_(std::move(path)) {
  try {
    OpenAndRead();
  } catch (const Unusable& unusable) {
    // The file was checked already; damage found now is an I/O failure.
    sqlite3_close(db_);
    throw PreferencesError("Preferences " + Quoted(path_) + ": " + unusable.reason);
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
  MakeWritable(/*atOpen=*/true);
}

SqlitePreferences::~SqlitePreferences() {
  StopCheckpointer();
  if (writable_) {
    // Everything into the database and synced, then the log emptied if no other program reads
    // it; neither waits for another program.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      Log::Error("Preferences: checkpoint on close failed: " + std::string(sqlite3_errmsg(db_)));
    }
  }
  ReleaseWriter();
  if (sqlite3_close(db_) != SQLITE_OK) {
    Log::Error("Preferences: closing " + Quoted(path_) + " failed: " + sqlite3_errmsg(db_));
  }
}

void SqlitePreferences::OpenAndRead() {
  constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  db_ = OpenConnection(path_, kFlags);
  // Until the file is known to be ours, closing must not fold its log into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    try {
      ReadValues();
    } catch (const PreferencesError&) {
      if (!IsSharedIndexFailure(sqlite3_extended_errcode(db_))) throw;
      // No room for the index that connections to a log share (a full disk): read alone, with
      // the index in memory. Writing waits for room; MakeWritable connects as usual then.
      sqlite3_close(db_);
      db_ = OpenConnection(path_, kFlags);
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      Exec(db_, "PRAGMA locking_mode = EXCLUSIVE");
      values_.clear();
      damagedKeys_.clear();
      shape_ = Shape::None;
      readAlone_ = true;
      ReadValues();
    }
  } catch (const Unusable& unusable) {
    readAlone_ = false;
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    damagedKeys_.clear();
    shape_ = Shape::None;
    const fs::path aside = KeepAside(path_);
    Log::Error("Preferences: " + Quoted(path_) + " is not a usable database (" + unusable.reason +
               "); kept it aside as " + Quoted(aside) + " and started empty");
    db_ = OpenConnection(path_, kFlags);
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_busy_handler(db_, &SqlitePreferences::GameBusy, this);
}

// SQLite's own verdict first (the file opens, its schema reads, it passes the integrity check),
// then ours: our table, integer values under text keys, and each row's checksum.
void SqlitePreferences::ReadValues() {
  CheckIntegrity(db_);
  std::vector<std::string> columns;
  const std::string objects = DescribeSchema(db_, columns);
  if (objects.empty()) return;
  const std::vector<std::string> old = {"key TEXT 1", "value INTEGER 0"};
  std::vector<std::string> current = old;
  current.push_back("checksum INTEGER 0");
  if (columns.empty()) throw Unusable{"it holds " + objects};
  if (columns != old && columns != current) throw Unusable{"table preferences has other columns"};
  shape_ = columns == current ? Shape::Current : Shape::WithoutChecksums;

  std::vector<std::string> damaged;
  Statement rows(db_, shape_ == Shape::Current ? "SELECT key, value, checksum FROM preferences"
                                               : "SELECT key, value FROM preferences");
  while (rows.Step()) {
    const sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
    if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT ||
        sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER || value < INT32_MIN ||
        value > INT32_MAX) {
      throw Unusable{"a stored value is not a 32-bit integer under a text key"};
    }
    std::string key = rows.Text(0);
    const auto narrow = static_cast<std::int32_t>(value);
    if (shape_ == Shape::Current &&
        (sqlite3_column_type(rows.get(), 2) != SQLITE_INTEGER ||
         sqlite3_column_int64(rows.get(), 2) != RowChecksum(key, narrow))) {
      damaged.push_back(std::move(key));
    } else {
      values_.emplace(std::move(key), narrow);
    }
  }
  if (!damaged.empty()) DropDamagedRows(damaged);
}

void SqlitePreferences::DropDamagedRows(const std::vector<std::string>& damaged) {
  std::string kept;
  try {
    kept = "a copy of the file is kept as " + Quoted(KeepCopy(db_, path_));
    // Deleted from the file by the first write, now that a copy holds them.
    damagedKeys_ = damaged;
  } catch (const PreferencesError& error) {
    kept = std::string("left in the file, as no copy could be kept: ") + error.what();
  }
  for (const std::string& key : damaged) {
    Log::Error("Preferences: dropped the value of " + EscapedKey(key) + " from " + Quoted(path_) +
               ": its checksum does not match; " + kept);
  }
}

// Gets the store ready to write: a read-write connection in WAL mode, the table in its current
// shape, the statements and the background thread. False, after the one error line of this
// failure, when the file cannot be written now.
bool SqlitePreferences::MakeWritable(bool atOpen) {
  try {
    Connect();
    if (atOpen) {
      // Whatever an earlier run left in the log goes into the database now, while a wait is
      // cheap; another program reading the file may keep the log from emptying.
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      if (!SeedLog(db_)) throw PreferencesError(sqlite3_errmsg(db_));
    }
    StartCheckpointer();
    writable_ = true;
    return true;
  } catch (const PreferencesError& error) {
    return FailToConnect(error.what());
  } catch (const Unusable& refused) {
    return FailToConnect(refused.reason);
  } catch (const std::exception& error) {
    // No memory, no thread for the checkpoints: still nothing for the frame loop to handle.
    return FailToConnect(error.what());
  }
}

void SqlitePreferences::Connect() {
  if (readAlone_) {
    sqlite3_close(db_);
    db_ = OpenConnection(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_busy_handler(db_, &SqlitePreferences::GameBusy, this);
    readAlone_ = false;
  }
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // Opened read-only because the file could not be opened for writing; it may be writable by
    // now. The old connection goes first: SQLite shares one log index per file in a process,
    // and the read-only connection's would stay read-only.
    sqlite3_close(db_);
    db_ = nullptr;
    MatchCompanionModes(path_);
    db_ = OpenConnection(path_, SQLITE_OPEN_READWRITE);
    sqlite3_busy_handler(db_, &SqlitePreferences::GameBusy, this);
    if (sqlite3_db_readonly(db_, "main") == 1) throw PreferencesError(WhyNotWritable(path_));
  }
  ConfigureLog(db_);
  Migrate();
  Prepare();
  // Replaces the (disabled) automatic checkpoint hook.
  sqlite3_wal_hook(db_, &SqlitePreferences::WalHook, this);
}

// The table in its current shape, every row with its checksum, the damaged rows deleted: one
// transaction, so that a kill leaves either the old file or the new one.
void SqlitePreferences::Migrate() {
  if (shape_ == Shape::Current && damagedKeys_.empty()) return;
  std::string failure;
  const auto exec = [&](const char* sql) {
    if (failure.empty() && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      failure = sqlite3_errmsg(db_);
    }
  };
  const auto forEach = [&](const char* sql, const auto& bind, const auto& items) {
    sqlite3_stmt* stmt = nullptr;
    if (failure.empty() && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      failure = sqlite3_errmsg(db_);
    }
    for (const auto& item : items) {
      if (!failure.empty()) break;
      bind(stmt, item);
      Run(db_, stmt, failure);
      sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
  };
  exec("BEGIN IMMEDIATE");
  if (shape_ == Shape::None) exec(kCreateTable);
  if (shape_ == Shape::WithoutChecksums) {
    exec("ALTER TABLE preferences ADD COLUMN checksum INTEGER");
    forEach(
        "UPDATE preferences SET checksum = ?2 WHERE key = ?1",
        [](sqlite3_stmt* stmt, const auto& row) {
          sqlite3_bind_text(stmt, 1, row.first.data(), static_cast<int>(row.first.size()),
                            SQLITE_STATIC);
          sqlite3_bind_int64(stmt, 2, RowChecksum(row.first, row.second));
        },
        values_);
  }
  forEach(
      "DELETE FROM preferences WHERE key = ?1",
      [](sqlite3_stmt* stmt, const std::string& key) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      },
      damagedKeys_);
  exec("COMMIT");
  if (!failure.empty()) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw PreferencesError(failure);
  }
  shape_ = Shape::Current;
  damagedKeys_.clear();
}

void SqlitePreferences::Prepare() {
  PrepareStatement(db_, "BEGIN IMMEDIATE", &begin_);
  PrepareStatement(db_,
                   "INSERT INTO preferences(key, value, checksum) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
                   "checksum = excluded.checksum",
                   &upsert_);
  PrepareStatement(db_, "COMMIT", &commit_);
  PrepareStatement(db_, "ROLLBACK", &rollback_);
}

void SqlitePreferences::ReleaseWriter() {
  StopCheckpointer();
  for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  writable_ = false;
}

bool SqlitePreferences::FailToConnect(std::string reason) {
  if (IsSharedIndexFailure(sqlite3_extended_errcode(db_))) {
    reason = std::string("no room for its shared-memory file: ") + sqlite3_errmsg(db_);
  }
  ReleaseWriter();
  return Fail(reason);
}

bool SqlitePreferences::Fail(const std::string& reason) {
  if (problem_.empty()) {
    Log::Error("Preferences: cannot save to " + Quoted(path_) + " (" + reason +
               "); progress is kept in memory and saved once the file can be written");
  }
  problem_ = reason;
  return false;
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

bool SqlitePreferences::Save() {
  if (pending_.empty()) return true;
  if (!writable_ && !MakeWritable(/*atOpen=*/false)) return false;
  std::string failure;
  rewindsSeen_ = rewinds_.load(std::memory_order_acquire);
  bool saved = Run(db_, begin_, failure);
  for (auto key = pending_.begin(); saved && key != pending_.end(); ++key) {
    const std::int32_t value = values_.find(*key)->second;
    sqlite3_bind_text(upsert_, 1, key->data(), static_cast<int>(key->size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    sqlite3_bind_int64(upsert_, 3, RowChecksum(*key, value));
    saved = Run(db_, upsert_, failure);
    sqlite3_clear_bindings(upsert_);
  }
  saved = saved && Run(db_, commit_, failure);
  if (!saved) {
    if (sqlite3_get_autocommit(db_) == 0) Run(db_, rollback_, failure);
    // The values stay pending, so the next Save tries them again.
    return Fail(failure);
  }
  pending_.clear();
  problem_.clear();
  return true;
}

void SqlitePreferences::Checkpoint() {
  if (!CanSave()) Save();
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    durableWanted_ = true;
  }
  wake_.notify_one();
}

std::map<std::string, std::int32_t> SqlitePreferences::Snapshot() const {
  return {values_.begin(), values_.end()};
}

int SqlitePreferences::WalHook(void* self, sqlite3*, const char*, int frames) {
  static_cast<SqlitePreferences*>(self)->OnCommit(frames);
  return SQLITE_OK;
}

int SqlitePreferences::GameBusy(void* self, int attempts) {
  // Only the background thread's commit after a rewind is worth waiting for: it is short. Any
  // other holder of the lock is another program, and the values are saved later instead.
  // A rewind that ended between the Save's try and this call has freed the lock already: try
  // again at once rather than report a lock that is gone.
  auto& prefs = *static_cast<SqlitePreferences*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempts == 0) prefs.busySince_ = now;
  const bool rewinding = prefs.rewinding_.load(std::memory_order_acquire);
  const std::uint64_t rewinds = prefs.rewinds_.load(std::memory_order_acquire);
  const bool rewindEnded = rewinds != prefs.rewindsSeen_;
  prefs.rewindsSeen_ = rewinds;
  if ((!rewinding && !rewindEnded) || now - prefs.busySince_ > kGameWaitForRewind) return 0;
  if (rewinding) std::this_thread::sleep_for(std::chrono::microseconds(20));
  return 1;
}

void SqlitePreferences::OnCommit(int frames) {
  commits_.fetch_add(1, std::memory_order_relaxed);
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
  if (checkpointer_.joinable()) return;
  constexpr int kFlags = SQLITE_OPEN_READWRITE;
  try {
    checkpointDb_ = OpenConnection(path_, kFlags);
    pinDb_ = OpenConnection(path_, kFlags);
    for (sqlite3* db : {checkpointDb_, pinDb_}) sqlite3_wal_autocheckpoint(db, 0);
    Exec(checkpointDb_, "PRAGMA synchronous = NORMAL");
  } catch (...) {
    StopCheckpointer();
    throw;
  }
  // The commit after a rewind takes the write lock only if it is free, never waiting for a Save.
  sqlite3_busy_timeout(pinDb_, kCheckpointBusyTimeoutMs);
  stopping_ = false;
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
  ErrorOnce errors;
  bool owed = false;  // a durable checkpoint that has not completed yet
  std::uint64_t copiedCommits = 0;
  for (;;) {
    bool durable = false;
    {
      std::unique_lock lock(mutex_);
      const auto due = [&] { return stopping_ || passiveWanted_ || durableWanted_; };
      if (owed) {
        wake_.wait_for(lock, kCheckpointRetry, due);
      } else {
        wake_.wait(lock, due);
      }
      if (stopping_) break;
      durable = owed || durableWanted_;
      passiveWanted_ = durableWanted_ = false;
    }

    // Nothing saved since the last complete copy: the database is already up to date. A pin
    // moved now would not even use the log, and so would not keep a Save from rewinding it.
    const std::uint64_t commits = commits_.load(std::memory_order_relaxed);
    if (commits == copiedCommits) {
      owed = false;
      continue;
    }
    // Re-pinned at the end of the log, which holds frames not yet copied, so that the
    // checkpoint can take in every save so far while no Save can rewind the log.
    pin.Hold();
    int logFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             &logFrames, &copied);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      errors.Report(std::string("Preferences: background checkpoint failed: ") +
                    sqlite3_errmsg(checkpointDb_));
    }
    const bool complete = rc == SQLITE_OK && copied == logFrames;
    if (complete) {
      errors.Clear();
      copiedCommits = commits;
    }
    owed = durable && !complete;
    if (durable && complete && logFrames > 1) {
      RewindLog(checkpointDb_, pin, rewinding_, rewinds_);
      checkpointAt_.store(kBackgroundCheckpointFrames, std::memory_order_relaxed);
    } else {
      // After a failure, wait for another batch of frames rather than retrying at every commit.
      const int base = rc == SQLITE_OK ? copied : logFrames_.load(std::memory_order_relaxed);
      checkpointAt_.store(base + kBackgroundCheckpointFrames, std::memory_order_relaxed);
    }
  }
}

}  // namespace rollway
