#pragma once

#include <atomic>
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

#include "platform/Preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rollway {

// Preferences in one SQLite file, in WAL mode with synchronous=NORMAL: a commit is a single
// write() into the log and never an fsync, so a save costs tens of microseconds and survives the
// process being killed. Checkpoints run on a background thread with its own connections.
//
// The log is rewound only in Checkpoint(), on open and on close; in between it grows by about a
// kilobyte a save. SQLite fsyncs the log header in the first commit after a rewind, and a Save
// that rewound would put that fsync on the game thread. So the background thread always holds a
// read transaction on the log (renewed at each of its checkpoints), and a writer cannot rewind a
// log that someone is reading.
//
// A file that is not a usable database is kept aside as "<name>.unusable-<UTC time>" (with its
// -wal/-shm companions renamed alike) and the store starts empty. Environment failures (cannot
// open the file, cannot rename it aside) throw PreferencesError from the constructor.
//
// Not thread-safe: one thread (the game's) uses the object.
class SqlitePreferences final : public Preferences {
 public:
  // Frames in the log not yet copied into the database before the background thread
  // checkpoints.
  static constexpr int kBackgroundCheckpointFrames = 1000;

  explicit SqlitePreferences(std::filesystem::path path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void Save() override;
  // Blocks until the background thread has run a TRUNCATE checkpoint (usually a few
  // milliseconds). Waiting is what makes the guarantee hold: the host calls this right before
  // the program may be suspended or exit. Failures are logged, not thrown: the values are safe
  // in the log either way.
  void Checkpoint() override;
  std::map<std::string, std::int32_t> Snapshot() const override;

 private:
  enum class Request { None, Passive, Full };

  void Open();
  void CreateSchema();
  void Prepare();
  void StartCheckpointer();
  void StopCheckpointer();
  void RunCheckpointer();
  void OnCommit(int frames);
  static int WalHook(void* self, sqlite3* db, const char* name, int frames);

  std::filesystem::path path_;
  std::map<std::string, std::int32_t, std::less<>> values_;
  std::set<std::string, std::less<>> pending_;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  // Owned by the background thread once it runs.
  sqlite3* checkpointDb_ = nullptr;
  sqlite3* pinDb_ = nullptr;

  std::thread checkpointer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable fullDone_;
  bool stopping_ = false;
  bool passiveWanted_ = false;
  std::uint64_t fullRequested_ = 0;
  std::uint64_t fullCompleted_ = 0;
  // Log size (in frames) at which a commit asks for a background checkpoint.
  std::atomic<int> checkpointAt_{kBackgroundCheckpointFrames};
  std::atomic<int> logFrames_{0};
};

}  // namespace rollway
