#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace rollway {

// Copies the preferences log into the database on a thread of its own, with its own two
// connections, so that the game thread never waits for a checkpoint.
//
// The log is rewound on open, on close and by this thread after the checkpoints that
// RequestDurable() asks for; in between it grows by about a kilobyte a save. SQLite fsyncs the
// log header in the first commit after a rewind, and a Save that rewound would put that fsync on
// the game thread. So this thread pins the log with a read transaction (renewed at its
// checkpoints), a writer cannot rewind a log that someone is reading, and this thread makes the
// first commit after each rewind itself.
//
// The game thread calls every member but RunCheckpointer, and installs GameBusy and the commit
// hook on its connection.
class PreferencesCheckpointer {
 public:
  // Frames in the log not yet copied into the database before the thread checkpoints.
  static constexpr int kFrames = 1000;
  // How soon the thread tries again a checkpoint that could not complete.
  static constexpr std::chrono::milliseconds kRetry{250};

  PreferencesCheckpointer() = default;
  ~PreferencesCheckpointer() { Stop(); }
  PreferencesCheckpointer(const PreferencesCheckpointer&) = delete;
  PreferencesCheckpointer& operator=(const PreferencesCheckpointer&) = delete;

  // The game connection's busy handler (`self` is this object): waits only for this thread's
  // commit after a rewind, which is short. Any other holder of the lock is another program.
  static int GameBusy(void* self, int attempts);
  // Counts the game connection's commits, which ask for a checkpoint every kFrames frames.
  void Watch(sqlite3* gameDb);
  // At open, while a wait is cheap: whatever an earlier run left in the log goes into the
  // database, and the first commit after that rewind is made now. Throws PreferencesError.
  void Settle(sqlite3* gameDb);
  // Opens this thread's connections to `path` and starts it; throws PreferencesError.
  void Start(const std::filesystem::path& path);
  void Stop();
  // Frames in the log after the game connection's last commit.
  int LogFrames() const { return logFrames_.load(std::memory_order_relaxed); }
  // A Save is about to begin on the game connection.
  void SaveBegins() { rewindsSeen_ = rewinds_.load(std::memory_order_acquire); }
  // Returns at once; the thread copies the log into the database, syncs it and rewinds the
  // log, and tries again later while another program keeps it from completing.
  void RequestDurable();
  // On close, with the thread stopped: everything into the database and synced, then the log
  // emptied if no other program reads it; neither waits for another program.
  static void FoldLog(sqlite3* gameDb);

 private:
  void RunCheckpointer();
  void OnCommit(int frames);
  static int WalHook(void* self, sqlite3* db, const char* name, int frames);

  // Owned by the thread once it runs.
  sqlite3* checkpointDb_ = nullptr;
  sqlite3* pinDb_ = nullptr;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool passiveWanted_ = false;
  bool durableWanted_ = false;
  // Log size (in frames) at which a commit asks for a checkpoint.
  std::atomic<int> checkpointAt_{kFrames};
  std::atomic<int> logFrames_{0};
  std::atomic<std::uint64_t> commits_{0};
  // The thread holds the write lock for its commit after a rewind.
  std::atomic<bool> rewinding_{false};
  // Rewinds finished so far, and how many the game thread had seen when its Save began.
  std::atomic<std::uint64_t> rewinds_{0};
  std::uint64_t rewindsSeen_ = 0;
  std::chrono::steady_clock::time_point busySince_;
};

}  // namespace rollway
