/*
 * Keeps integer preferences in memory and writes the changed ones to SQLite. Reads are answered
 * from values_ alone; SetInt changes values_ and notes the key in pending_, and Save writes the
 * noted keys in one transaction. The constructor tries to get the file ready for writing; if that
 * fails the object still works from memory, and a Save with something pending tries again. Fail
 * and Saved keep the error state that CanSave and the logging rely on.
 */
#include "host/storage/SqlitePreferences.h"

#include <exception>
#include <utility>

#include <sqlite3.h>

#include "host/storage/SqliteCalls.h"
#include "platform/Log.h"

namespace rollway {

SqlitePreferences::SqlitePreferences(std::filesystem::path path)
    : file_(std::move(path), {&PreferencesCheckpointer::GameBusy, &checkpointer_}),
      values_(file_.TakeValues()),
      pending_(file_.TakeUnsaved()) {
  MakeWritable(/*atOpen=*/true);
}

SqlitePreferences::~SqlitePreferences() {
  // The background thread ends before the log is folded on this connection. The statements go
  // last, while file_ still exists, since members are destroyed after this body.
  checkpointer_.Stop();
  if (writable_) PreferencesCheckpointer::FoldLog(file_.Connection());
  ReleaseWriter();
}

bool SqlitePreferences::MakeWritable(bool atOpen) {
  try {
    file_.MakeWritable();
    Prepare();
    checkpointer_.Watch(file_.Connection());
    if (atOpen) checkpointer_.Settle(file_.Connection());
    checkpointer_.Start(file_.Path());
    writable_ = true;
    return true;
  } catch (const std::exception& error) {
    // No memory, no thread for the checkpoints: still nothing for the frame loop to handle.
    const std::string reason = file_.Explain(error.what());
    // Read before ReleaseWriter, whose own SQLite calls could replace the connection's error code.
    const int code = sqlite3_extended_errcode(file_.Connection());
    ReleaseWriter();
    return Fail(reason, code);
  }
}

void SqlitePreferences::Prepare() {
  sqlite3* db = file_.Connection();
  // IMMEDIATE takes the write lock at the start, so another writer makes the transaction fail here
  // and not part way through the rows.
  sqlite::Prepare(db, "BEGIN IMMEDIATE", &begin_);
  sqlite::Prepare(db,
                  "INSERT INTO preferences(key, value, checksum) VALUES(?1, ?2, ?3) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value, "
                  "checksum = excluded.checksum",
                  &upsert_);
  sqlite::Prepare(db, "COMMIT", &commit_);
  sqlite::Prepare(db, "ROLLBACK", &rollback_);
}

void SqlitePreferences::ReleaseWriter() {
  checkpointer_.Stop();
  // Finalizing a null statement does nothing, so this also cleans up after a Prepare that stopped
  // half way, and may run twice.
  for (sqlite3_stmt** stmt : {&begin_, &upsert_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  writable_ = false;
}

bool SqlitePreferences::Fail(const std::string& reason, int code) {
  if (!inSpell_) {
    Log::Error("Preferences: cannot save to " + sqlite::Quoted(file_.Path()) + " (" + reason +
               "); progress is kept in memory and saved once the file can be written");
    inSpell_ = true;
  }
  // A full disk is not over when the log, rewound, has room again where it had room before.
  if (PreferencesFile::IsNoRoom(code)) fullAt_ = checkpointer_.LogFrames();
  problem_ = reason;
  return false;
}

void SqlitePreferences::Saved() {
  problem_.clear();
  // If room ran out at 500 frames, a save that leaves the log at 300 proves nothing about the disk
  // and the spell goes on; one that leaves it at 501 ends it. Until then further failures log no
  // new line.
  if (fullAt_ && checkpointer_.LogFrames() <= *fullAt_) return;
  fullAt_.reset();
  inSpell_ = false;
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
  // Only the key is kept: three changes to it before a Save become one row, holding the last
  // value.
  if (!pending_.contains(key)) pending_.emplace(key);
}

bool SqlitePreferences::Save() {
  if (pending_.empty()) return true;
  if (!writable_ && !MakeWritable(/*atOpen=*/false)) return false;
  sqlite3* db = file_.Connection();
  std::string failure;
  checkpointer_.SaveBegins();
  bool saved = sqlite::Run(db, begin_, failure);
  for (auto key = pending_.begin(); saved && key != pending_.end(); ++key) {
    PreferencesFile::BindRow(upsert_, *key, values_.find(*key)->second);
    saved = sqlite::Run(db, upsert_, failure);
    sqlite3_clear_bindings(upsert_);
  }
  saved = saved && sqlite::Run(db, commit_, failure);
  if (!saved) {
    const int code = sqlite3_extended_errcode(db);
    // SQLite ends the transaction itself on some errors, such as a full disk; autocommit is then
    // back on and a ROLLBACK would only fail.
    if (sqlite3_get_autocommit(db) == 0) sqlite::Run(db, rollback_, failure);
    // The values stay pending, so the next Save tries them again.
    return Fail(failure, code);
  }
  pending_.clear();
  Saved();
  return true;
}

void SqlitePreferences::Checkpoint() {
  // Writes pending values only when the last write failed; otherwise they wait for the next Save.
  if (!CanSave()) Save();
  checkpointer_.RequestDurable();
}

std::map<std::string, std::int32_t> SqlitePreferences::Snapshot() const {
  return {values_.begin(), values_.end()};
}

}  // namespace rollway
