#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rollway {

// Preferences in one SQLite file, in WAL mode with synchronous=NORMAL: a commit is a single
// write() into the log and never an fsync, so a save costs tens of microseconds and survives the
// process being killed. Checkpoints run on a background thread with its own connections; the
// game thread never waits for one.
//
// The log is rewound on open, on close and by the background thread after the checkpoints that
// Checkpoint() asks for; in between it grows by about a kilobyte a save. SQLite fsyncs the log
// header in the first commit after a rewind, and a Save that rewound would put that fsync on the
// game thread. So the background thread holds a read transaction on the log (renewed at its
// checkpoints), a writer cannot rewind a log that someone is reading, and the background thread
// makes the first commit after each rewind itself.
//
// Each row carries a checksum of its key and value; a row that fails it is dropped with an error
// line, after a copy of the file is kept as "<name>.damaged-<UTC time>". A file that SQLite
// refuses, or that is not ours, is kept aside as "<name>.unusable-<UTC time>" (with its -wal/-shm
// companions renamed alike) and the store starts empty. Failures of the machine while reading
// (cannot open or read the file, cannot rename it aside) throw PreferencesError from the
// constructor. A store that can be read but not written (read-only, full, locked) logs one error
// line and keeps its values in memory until a later Save or Checkpoint can write them.
//
// Not thread-safe: one thread (the game's) uses the object.
class SqlitePreferences final : public Preferences {
 public:
  // Frames in the log not yet copied into the database before the background thread
  // checkpoints.
  static constexpr int kBackgroundCheckpointFrames = 1000;
  // How soon the background thread tries again a checkpoint that could not complete.
  static constexpr std::chrono::milliseconds kCheckpointRetry{250};

  explicit SqlitePreferences(std::filesystem::path path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  bool Save() override;
  bool CanSave() const override { return problem_.empty(); }
  // Returns at once; the background thread copies the log into the database, syncs it and
  // rewinds the log, and tries again later while another program keeps it from completing.
  void Checkpoint() override;
  std::map<std::string, std::int32_t> Snapshot() const override;

 private:
  enum class Shape { None, WithoutChecksums, Current };

  void OpenAndRead();
  void ReadValues();
  void DropDamagedRows(const std::vector<std::string>& damaged);
  bool MakeWritable(bool atOpen);
  void Connect();
  void Migrate();
  void Prepare();
  void ReleaseWriter();
  bool FailToConnect(std::string reason);
  bool Fail(const std::string& reason);
  void StartCheckpointer();
  void StopCheckpointer();
  void RunCheckpointer();
  void OnCommit(int frames);
  static int WalHook(void* self, sqlite3* db, const char* name, int frames);
  static int GameBusy(void* self, int attempts);

  std::filesystem::path path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::set<std::string, std::less<>> pending_;
  // Why the last write failed; empty while writes work.
  std::string problem_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // The file's table has no checksum column yet, or holds damaged rows still to delete: work
  // for the first write.
  Shape shape_ = Shape::None;
  std::vector<std::string> damagedKeys_;
  bool writable_ = false;
  // Read with the log's index in memory, as there was no room for the file that holds it.
  bool readAlone_ = false;
  std::chrono::steady_clock::time_point busySince_;

  // Owned by the background thread once it runs.
  sqlite3* checkpointDb_ = nullptr;
  sqlite3* pinDb_ = nullptr;

  std::thread checkpointer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool passiveWanted_ = false;
  bool durableWanted_ = false;
  // Log size (in frames) at which a commit asks for a background checkpoint.
  std::atomic<int> checkpointAt_{kBackgroundCheckpointFrames};
  std::atomic<int> logFrames_{0};
  std::atomic<std::uint64_t> commits_{0};
  // The background thread holds the write lock for its commit after a rewind.
  std::atomic<bool> rewinding_{false};
  // Rewinds finished so far, and how many the game thread had seen when its Save began.
  std::atomic<std::uint64_t> rewinds_{0};
  std::uint64_t rewindsSeen_ = 0;
};

}  // namespace rollway
