#include "host/storage/PreferencesCheckpointer.h"

#include <climits>
#include <string>

#include <sqlite3.h>

#include "host/storage/SqliteCalls.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace rollway {
namespace {

// Rewritten after every rewind so that the log's header, and the fsync SQLite gives it, are
// written by this thread rather than by the next Save.
constexpr const char* kSeedLog = "PRAGMA user_version = 1";

// A Save waits this long at most for the thread's commit after a rewind.
constexpr std::chrono::milliseconds kGameWaitForRewind{250};
// The thread's connections may wait a little: opening or closing a connection takes the file
// lock for a moment. Never long, so that closing the store never waits long for them.
constexpr int kCheckpointBusyTimeoutMs = 100;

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

}  // namespace

int PreferencesCheckpointer::GameBusy(void* self, int attempts) {
  // A rewind that ended between the Save's try and this call has freed the lock already: try
  // again at once rather than report a lock that is gone.
  auto& checkpointer = *static_cast<PreferencesCheckpointer*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempts == 0) checkpointer.busySince_ = now;
  const bool rewinding = checkpointer.rewinding_.load(std::memory_order_acquire);
  const std::uint64_t rewinds = checkpointer.rewinds_.load(std::memory_order_acquire);
  const bool rewindEnded = rewinds != checkpointer.rewindsSeen_;
  checkpointer.rewindsSeen_ = rewinds;
  if ((!rewinding && !rewindEnded) || now - checkpointer.busySince_ > kGameWaitForRewind) return 0;
  if (rewinding) std::this_thread::sleep_for(std::chrono::microseconds(20));
  return 1;
}

void PreferencesCheckpointer::Watch(sqlite3* gameDb) {
  // Replaces the (disabled) automatic checkpoint hook.
  sqlite3_wal_hook(gameDb, &PreferencesCheckpointer::WalHook, this);
}

void PreferencesCheckpointer::Settle(sqlite3* gameDb) {
  // Another program reading the file may keep the log from emptying.
  sqlite3_wal_checkpoint_v2(gameDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (!SeedLog(gameDb)) throw PreferencesError(sqlite3_errmsg(gameDb));
}

void PreferencesCheckpointer::RequestDurable() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    durableWanted_ = true;
  }
  wake_.notify_one();
}

void PreferencesCheckpointer::FoldLog(sqlite3* gameDb) {
  sqlite3_wal_checkpoint_v2(gameDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  const int rc =
      sqlite3_wal_checkpoint_v2(gameDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    Log::Error("Preferences: checkpoint on close failed: " + std::string(sqlite3_errmsg(gameDb)));
  }
}

int PreferencesCheckpointer::WalHook(void* self, sqlite3*, const char*, int frames) {
  static_cast<PreferencesCheckpointer*>(self)->OnCommit(frames);
  return SQLITE_OK;
}

void PreferencesCheckpointer::OnCommit(int frames) {
  commits_.fetch_add(1, std::memory_order_relaxed);
  logFrames_.store(frames, std::memory_order_relaxed);
  if (frames < checkpointAt_.load(std::memory_order_relaxed)) return;
  // One request per threshold crossing; the thread sets the next one.
  checkpointAt_.store(INT_MAX, std::memory_order_relaxed);
  {
    std::lock_guard lock(mutex_);
    passiveWanted_ = true;
  }
  wake_.notify_one();
}

void PreferencesCheckpointer::Start(const std::filesystem::path& path) {
  if (thread_.joinable()) return;
  try {
    checkpointDb_ = sqlite::Open(path, SQLITE_OPEN_READWRITE);
    pinDb_ = sqlite::Open(path, SQLITE_OPEN_READWRITE);
    for (sqlite3* db : {checkpointDb_, pinDb_}) sqlite3_wal_autocheckpoint(db, 0);
    sqlite::Exec(checkpointDb_, "PRAGMA synchronous = NORMAL");
  } catch (...) {
    Stop();
    throw;
  }
  // The commit after a rewind takes the write lock only if it is free, never waiting for a Save.
  sqlite3_busy_timeout(pinDb_, kCheckpointBusyTimeoutMs);
  stopping_ = false;
  thread_ = std::thread([this] { RunCheckpointer(); });
}

void PreferencesCheckpointer::Stop() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  sqlite3_close(pinDb_);
  sqlite3_close(checkpointDb_);
  pinDb_ = checkpointDb_ = nullptr;
}

void PreferencesCheckpointer::RunCheckpointer() {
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
        wake_.wait_for(lock, kRetry, due);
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
      checkpointAt_.store(kFrames, std::memory_order_relaxed);
    } else {
      // After a failure, wait for another batch of frames rather than retrying at every commit.
      const int base = rc == SQLITE_OK ? copied : logFrames_.load(std::memory_order_relaxed);
      checkpointAt_.store(base + kFrames, std::memory_order_relaxed);
    }
  }
}

}  // namespace rollway
