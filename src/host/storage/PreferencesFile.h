#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rollway {

// The opening of a preferences file: SQLite's verdict on it, our schema and its shape, each
// row's checksum, and what becomes of a file that fails them; later, the read-write connection
// with the table in its current shape.
//
// Each row carries a checksum of its key and value; a row that fails it is dropped with an error
// line, after a copy of the file is kept as "<name>.damaged-<UTC time>"; so is a row whose value
// is not a 32-bit integer under a text key. A file that SQLite refuses, or that is not ours, is
// kept aside as "<name>.unusable-<UTC time>" (with its -wal/-shm companions renamed alike), after
// the rows of it that pass those checks have been carried over into a new file. Failures of the
// machine while reading (cannot open or read the file, cannot rename it aside) throw
// PreferencesError.
class PreferencesFile {
 public:
  using Values = std::map<std::string, std::int32_t, std::less<>>;
  // Installed on every connection the file opens for the game.
  struct BusyHandler {
    int (*call)(void*, int);
    void* context;
  };

  PreferencesFile(std::filesystem::path path, BusyHandler busy);
  ~PreferencesFile();
  PreferencesFile(const PreferencesFile&) = delete;
  PreferencesFile& operator=(const PreferencesFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // What the file held at open, damaged rows left out; once.
  Values TakeValues() { return std::move(read_); }
  // Keys among those values that only memory holds: rows carried over from a file set aside
  // that found no room in a new one.
  std::set<std::string, std::less<>> TakeUnsaved() { return std::move(unsaved_); }
  sqlite3* Connection() const { return db_; }

  // A read-write connection in WAL mode, the table in its current shape, every row with its
  // checksum and the damaged rows deleted. Throws PreferencesError when the file cannot be
  // written now; the connection still reads.
  void MakeWritable();
  // The reason for a failure of MakeWritable as the player reads it.
  std::string Explain(std::string reason) const;

  // SQLite's extended `code` says the disk had no room for a write.
  static bool IsNoRoom(int code);
  static std::int64_t RowChecksum(std::string_view key, std::int32_t value);
  // Binds a row to ?1 (key), ?2 (value) and ?3 (checksum).
  static void BindRow(sqlite3_stmt* stmt, std::string_view key, std::int32_t value);

 private:
  enum class Shape { None, WithoutChecksums, Current };

  // A row the file holds that the store does not take: its key as stored, and why.
  struct DamagedRow {
    std::string key;
    int keyType;  // SQLite's, to find the row again
    const char* why;
  };

  void OpenAndRead();
  void ReadValues();
  void ReadTable(Values& good, std::vector<DamagedRow>& damaged);
  void DropDamagedRows(const std::vector<DamagedRow>& damaged);
  void SetAside(const std::string& reason);
  std::filesystem::path WriteFresh(const Values& rows) const;
  void Migrate();
  void Disconnect();
  // The one way the game's connection to the file is opened, at first and again.
  void Connect(int flags);
  void Forget();

  std::filesystem::path path_;
  BusyHandler busy_;
  Values read_;
  sqlite3* db_ = nullptr;
  // Until the file is known to be ours, closing must not fold its log into it.
  bool checked_ = false;
  // The file's table has no checksum column yet, or holds damaged rows still to delete: work
  // for MakeWritable.
  Shape shape_ = Shape::None;
  std::vector<DamagedRow> damagedRows_;
  std::set<std::string, std::less<>> unsaved_;
  // Read with the log's index in memory, as there was no room for the file that holds it.
  bool readAlone_ = false;
  // Its folder cannot be written: read as from read-only media, or not at all when missing.
  bool readOnlyMedium_ = false;
  // Why a file that is not usable could not be set aside, so is never written in this run.
  std::string unusable_;
};

}  // namespace rollway
