#include "host/storage/PreferencesFile.h"

#include <array>
#include <climits>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/storage/SetAside.h"
#include "host/storage/SqliteCalls.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using sqlite::Quoted;
using sqlite::WithSuffix;

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences("
    "key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, checksum INTEGER) WITHOUT ROWID";

// Raised while reading a file that turns out not to be a preferences database.
struct Unusable {
  std::string reason;
};

// SQLite could not make or grow the -shm file that connections to a log share.
bool IsSharedIndexFailure(int extendedCode) {
  return extendedCode == SQLITE_IOERR_SHMOPEN || extendedCode == SQLITE_IOERR_SHMSIZE ||
         extendedCode == SQLITE_IOERR_SHMMAP || extendedCode == SQLITE_FULL;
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
    if (!sqlite::BlamesTheMachine(rc)) throw Unusable{sqlite3_errmsg(db_)};
    throw PreferencesError(std::string("Cannot read preferences: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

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

// SQLite's findings, all of them, on one line.
void CheckIntegrity(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  std::string verdict;
  while (check.Step()) verdict += (verdict.empty() ? "" : "; ") + check.Text(0);
  if (verdict != "ok") {
    throw Unusable{"integrity check: " + sqlite::OneLine(verdict.empty() ? "no verdict" : verdict)};
  }
}

// The stored key and value of a row are what the store keeps: a 32-bit integer under a text key.
bool HoldsAnInteger(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    return false;
  }
  const sqlite3_int64 value = sqlite3_column_int64(row, 1);
  return value >= INT32_MIN && value <= INT32_MAX;
}

// A page-for-page copy of what the connection reads, log included, beside the file.
fs::path KeepCopy(sqlite3* db, const fs::path& path) {
  const fs::path copy = FreeNameBeside(path, "damaged");
  sqlite3* out = sqlite::Open(copy, kOpenFlags);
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
  sqlite::Exec(db, "PRAGMA page_size = 1024");
  Statement mode(db, "PRAGMA journal_mode = WAL");
  if (!mode.Step() || mode.Text(0) != "wal") {
    throw PreferencesError(std::string("the database refuses WAL mode: ") + sqlite3_errmsg(db));
  }
  sqlite::Exec(db, "PRAGMA synchronous = NORMAL");
  // The automatic checkpoint would run inside a Save; the background thread does it instead.
  sqlite3_wal_autocheckpoint(db, 0);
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

// CRC-32 (the polynomial of zip and PNG) of the key's bytes followed by the value's four bytes,
// low byte first. It finds every single flipped bit, which SQLite's own checks do not.
std::int64_t PreferencesFile::RowChecksum(std::string_view key, std::int32_t value) {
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

PreferencesFile::PreferencesFile(std::filesystem::path path, BusyHandler busy)
    : path_(std::move(path)), busy_(busy) {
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
}

PreferencesFile::~PreferencesFile() {
  if (sqlite3_close(db_) != SQLITE_OK) {
    Log::Error("Preferences: closing " + Quoted(path_) + " failed: " + sqlite3_errmsg(db_));
  }
}

void PreferencesFile::Disconnect() {
  sqlite3_close(db_);
  db_ = nullptr;
}

void PreferencesFile::Connect(int flags) {
  MatchCompanionModes(path_);
  db_ = readOnlyMedium_ ? sqlite::OpenReadOnlyMedium(path_) : sqlite::Open(path_, flags);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checked_ ? 0 : 1, nullptr);
  sqlite3_busy_handler(db_, busy_.call, busy_.context);
}

void PreferencesFile::Forget() {
  read_.clear();
  damagedRows_.clear();
  shape_ = Shape::None;
}

void PreferencesFile::OpenAndRead() {
  readOnlyMedium_ = sqlite::ReadsAsReadOnlyMedium(path_);
  std::error_code ignored;
  if (readOnlyMedium_ && !fs::exists(path_, ignored)) {
    // Nothing saved there yet: the defaults, until the folder can be written.
    checked_ = true;
    return;
  }
  Connect(kOpenFlags);
  try {
    try {
      ReadValues();
    } catch (const PreferencesError&) {
      if (!IsSharedIndexFailure(sqlite3_extended_errcode(db_))) throw;
      // No room for the index that connections to a log share (a full disk): read alone, with
      // the index in memory. Writing waits for room; MakeWritable connects as usual then.
      Disconnect();
      Connect(kOpenFlags);
      sqlite::Exec(db_, "PRAGMA locking_mode = EXCLUSIVE");
      Forget();
      readAlone_ = true;
      ReadValues();
    }
  } catch (const Unusable& unusable) {
    readAlone_ = false;
    SetAside(unusable.reason);
  }
  checked_ = true;
  // None where an unusable file could not be set aside.
  if (db_ != nullptr) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

// SQLite's own verdict first (the file opens, its schema reads, it passes the integrity check),
// then ours.
void PreferencesFile::ReadValues() {
  CheckIntegrity(db_);
  std::vector<DamagedRow> damaged;
  ReadTable(read_, damaged);
  if (!damaged.empty()) DropDamagedRows(damaged);
}

// Our table, then each row: a 32-bit integer under a text key, with its checksum.
void PreferencesFile::ReadTable(Values& good, std::vector<DamagedRow>& damaged) {
  std::vector<std::string> columns;
  const std::string objects = DescribeSchema(db_, columns);
  if (objects.empty()) return;
  const std::vector<std::string> old = {"key TEXT 1", "value INTEGER 0"};
  std::vector<std::string> current = old;
  current.push_back("checksum INTEGER 0");
  if (columns.empty()) throw Unusable{"it holds " + objects};
  if (columns != old && columns != current) throw Unusable{"table preferences has other columns"};
  shape_ = columns == current ? Shape::Current : Shape::WithoutChecksums;

  Statement rows(db_, shape_ == Shape::Current ? "SELECT key, value, checksum FROM preferences"
                                               : "SELECT key, value FROM preferences");
  while (rows.Step()) {
    sqlite3_stmt* row = rows.get();
    // Types first: reading a column as text makes it text.
    const int keyType = sqlite3_column_type(row, 0);
    const bool holdsAnInteger = HoldsAnInteger(row);
    std::string key = rows.Text(0);
    if (!holdsAnInteger) {
      damaged.push_back({std::move(key), keyType, "it is not a 32-bit integer under a text key"});
      continue;
    }
    const auto value = static_cast<std::int32_t>(sqlite3_column_int64(row, 1));
    if (shape_ == Shape::Current && (sqlite3_column_type(row, 2) != SQLITE_INTEGER ||
                                     sqlite3_column_int64(row, 2) != RowChecksum(key, value))) {
      damaged.push_back({std::move(key), keyType, "its checksum does not match"});
    } else {
      good.emplace(std::move(key), value);
    }
  }
}

void PreferencesFile::DropDamagedRows(const std::vector<DamagedRow>& damaged) {
  std::string kept;
  try {
    kept = "a copy of the file is kept as " + Quoted(KeepCopy(db_, path_));
    // Deleted from the file by the first write, now that a copy holds them.
    damagedRows_ = damaged;
  } catch (const PreferencesError& error) {
    kept = std::string("left in the file, as no copy could be kept: ") + error.what();
  }
  for (const DamagedRow& row : damaged) {
    Log::Error("Preferences: dropped the value of " + EscapedKey(row.key) + " from " +
               Quoted(path_) + ": " + row.why + "; " + kept);
  }
}

// Whatever rows pass their checks go into a new file before the old one is set aside, so that
// no moment has them in neither.
void PreferencesFile::SetAside(const std::string& reason) {
  Values carried;
  std::vector<DamagedRow> lost;
  bool unread = false;
  Forget();
  try {
    ReadTable(carried, lost);
  } catch (const Unusable&) {
    unread = shape_ != Shape::None;
  } catch (const PreferencesError&) {
    unread = shape_ != Shape::None;
  }
  Disconnect();
  Forget();
  const std::string lostRows =
      " and lost " + std::to_string(lost.size()) + (unread ? " (the rest could not be read)" : "");
  if (readOnlyMedium_) {
    // Nowhere to keep it aside or to write a new one: the game plays from the rows that pass,
    // the file stays as it is for a launch that can set it aside, and the one line that says
    // nothing is saved says why.
    unusable_ = "it is not a usable database (" + reason +
                ") and cannot be kept aside, as its folder cannot be written; read " +
                std::to_string(carried.size()) + " rows from it" + lostRows;
    read_ = std::move(carried);
    return;
  }
  fs::path fresh;
  if (!carried.empty()) {
    try {
      fresh = WriteFresh(carried);
    } catch (const PreferencesError&) {
      // No room for it: the rows wait in memory for the store to save them.
      for (const auto& [key, value] : carried) unsaved_.insert(key);
      read_ = carried;
    }
  }
  const fs::path aside = KeepAside(path_);
  if (!fresh.empty()) {
    std::error_code error;
    fs::rename(fresh, path_, error);
    if (error) {
      throw PreferencesError("Cannot move " + Quoted(fresh) + " to " + Quoted(path_) + ": " +
                             error.message());
    }
  }
  Log::Error("Preferences: " + Quoted(path_) + " is not a usable database (" + reason +
             "); kept it aside as " + Quoted(aside) + "; carried " +
             std::to_string(carried.size()) + " rows over into a new file" + lostRows);
  Connect(kOpenFlags);
  if (!fresh.empty()) ReadValues();
}

// A file of our own shape beside the old one, holding `rows`; its name, or PreferencesError.
fs::path PreferencesFile::WriteFresh(const Values& rows) const {
  const fs::path fresh = FreeNameBeside(path_, "carried");
  sqlite3* db = sqlite::Open(fresh, kOpenFlags);
  sqlite3_stmt* insert = nullptr;
  try {
    sqlite::Exec(db, "PRAGMA page_size = 1024");
    sqlite::Exec(db, "BEGIN");
    sqlite::Exec(db, kCreateTable);
    sqlite::Prepare(db, "INSERT INTO preferences(key, value, checksum) VALUES(?1, ?2, ?3)",
                    &insert);
    std::string failure;
    for (const auto& [key, value] : rows) {
      BindRow(insert, key, value);
      if (!sqlite::Run(db, insert, failure)) throw PreferencesError(failure);
    }
    sqlite3_finalize(insert);
    insert = nullptr;
    sqlite::Exec(db, "COMMIT");
  } catch (...) {
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::error_code ignored;
    fs::remove(fresh, ignored);
    throw;
  }
  sqlite3_close(db);
  return fresh;
}

void PreferencesFile::BindRow(sqlite3_stmt* stmt, std::string_view key, std::int32_t value) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, value);
  sqlite3_bind_int64(stmt, 3, RowChecksum(key, value));
}

void PreferencesFile::MakeWritable() {
  if (!unusable_.empty()) throw PreferencesError(unusable_);
  try {
    if (readOnlyMedium_ || readAlone_ || db_ == nullptr || sqlite3_db_readonly(db_, "main") == 1) {
      // Read alone, as from read-only media, or read-only because the file could not be opened
      // for writing; it may be writable by now. The old connection goes first: SQLite shares
      // one log index per file in a process, and the read-only connection's would stay
      // read-only.
      if (readOnlyMedium_) {
        const std::string why = sqlite::WhyFolderUnwritable(path_);
        if (!why.empty()) throw PreferencesError("cannot write its folder: " + why);
      }
      Disconnect();
      readOnlyMedium_ = false;
      // Made where there was no file to read.
      Connect(shape_ == Shape::None ? kOpenFlags : SQLITE_OPEN_READWRITE);
      readAlone_ = false;
      if (sqlite3_db_readonly(db_, "main") == 1) throw PreferencesError(WhyNotWritable(path_));
    }
    ConfigureLog(db_);
    Migrate();
  } catch (const Unusable& refused) {
    throw PreferencesError(refused.reason);
  }
}

bool PreferencesFile::IsNoRoom(int code) { return IsSharedIndexFailure(code); }

std::string PreferencesFile::Explain(std::string reason) const {
  if (IsSharedIndexFailure(sqlite3_extended_errcode(db_))) {
    return std::string("no room for its shared-memory file: ") + sqlite3_errmsg(db_);
  }
  return reason;
}

// The table in its current shape, every row with its checksum, the damaged rows deleted: one
// transaction, so that a kill leaves either the old file or the new one. The checksums are of
// the rows as the file holds them, whatever the game has changed in memory since.
void PreferencesFile::Migrate() {
  if (shape_ == Shape::Current && damagedRows_.empty()) return;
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
      sqlite::Run(db_, stmt, failure);
      sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
  };
  exec("BEGIN IMMEDIATE");
  if (shape_ == Shape::None) exec(kCreateTable);
  if (shape_ == Shape::WithoutChecksums) {
    std::vector<std::pair<std::string, std::int32_t>> rows;
    sqlite3_stmt* stored = nullptr;
    if (failure.empty() && sqlite3_prepare_v2(db_, "SELECT key, value FROM preferences", -1,
                                              &stored, nullptr) == SQLITE_OK) {
      int rc;
      while ((rc = sqlite3_step(stored)) == SQLITE_ROW) {
        if (!HoldsAnInteger(stored)) continue;  // a damaged row, deleted below
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stored, 0));
        rows.emplace_back(
            std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stored, 0))),
            sqlite3_column_int(stored, 1));
      }
      if (rc != SQLITE_DONE) failure = sqlite3_errmsg(db_);
    } else if (failure.empty()) {
      failure = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stored);
    exec("ALTER TABLE preferences ADD COLUMN checksum INTEGER");
    forEach(
        "UPDATE preferences SET checksum = ?2 WHERE key = ?1",
        [](sqlite3_stmt* stmt, const auto& row) {
          sqlite3_bind_text(stmt, 1, row.first.data(), static_cast<int>(row.first.size()),
                            SQLITE_STATIC);
          sqlite3_bind_int64(stmt, 2, RowChecksum(row.first, row.second));
        },
        rows);
  }
  // Found again by the key as stored, whatever its type.
  forEach(
      "DELETE FROM preferences WHERE key IS ?1",
      [](sqlite3_stmt* stmt, const DamagedRow& row) {
        const int size = static_cast<int>(row.key.size());
        if (row.keyType == SQLITE_TEXT) {
          sqlite3_bind_text(stmt, 1, row.key.data(), size, SQLITE_STATIC);
        } else if (row.keyType == SQLITE_BLOB) {
          sqlite3_bind_blob(stmt, 1, row.key.data(), size, SQLITE_STATIC);
        }
      },
      damagedRows_);
  exec("COMMIT");
  if (!failure.empty()) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw PreferencesError(failure);
  }
  shape_ = Shape::Current;
  damagedRows_.clear();
}

}  // namespace rollway
