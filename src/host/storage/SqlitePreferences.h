#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/storage/PreferencesCheckpointer.h"
#include "host/storage/PreferencesFile.h"
#include "platform/Preferences.h"

struct sqlite3_stmt;

namespace rollway {

// Preferences in one SQLite file, in WAL mode with synchronous=NORMAL: a commit is a single
// write() into the log and never an fsync, so a save costs tens of microseconds and survives the
// process being killed. Checkpoints run on a background thread (PreferencesCheckpointer); the
// game thread never waits for one. What becomes of a file that is damaged or not ours is
// PreferencesFile's to say; its constructor's PreferencesError passes through this one.
//
// A store that can be read but not written (read-only, full, locked) logs one error line and
// keeps its values in memory until a later Save or Checkpoint can write them.
//
// Not thread-safe: one thread (the game's) uses the object.
class SqlitePreferences final : public Preferences {
 public:
  static constexpr int kBackgroundCheckpointFrames = PreferencesCheckpointer::kFrames;
  static constexpr std::chrono::milliseconds kCheckpointRetry = PreferencesCheckpointer::kRetry;

  explicit SqlitePreferences(std::filesystem::path path);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  bool HasKey(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  bool Save() override;
  bool CanSave() const override { return problem_.empty(); }
  void Checkpoint() override;
  std::map<std::string, std::int32_t> Snapshot() const override;

 private:
  // Gets the store ready to write; false, after the one error line of this failure, when the
  // file cannot be written now.
  bool MakeWritable(bool atOpen);
  void Prepare();
  void ReleaseWriter();
  // The first failure of a spell says so, once; `code` is SQLite's.
  bool Fail(const std::string& reason, int code);
  void Saved();

  // Before the file: its connections wait on the checkpointer's rewinds.
  PreferencesCheckpointer checkpointer_;
  PreferencesFile file_;
  PreferencesFile::Values values_;
  std::set<std::string, std::less<>> pending_;
  // Why the last write failed; empty while writes work.
  std::string problem_;
  // A failure has been told and no save since has shown the file writable again.
  bool inSpell_ = false;
  // The log's length in frames when a write last found no room.
  std::optional<int> fullAt_;

  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool writable_ = false;
};

}  // namespace rollway
