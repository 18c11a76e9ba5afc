#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rollway {

struct LeaderboardEntry {
  std::int64_t score = 0;
  std::int64_t reportedAt = 0;  // seconds since 1970, UTC, when the score was first reported
};

// Score reports per leaderboard in an SQLite file of their own, with the preferences'
// durability (WAL, synchronous NORMAL): a report that Report() confirmed survives the process
// being killed. A board keeps each distinct score once, with the time it was first reported.
//
// Beside the boards it keeps the outbox of an online layer: per board, the best score that the
// server has not acknowledged yet.
//
// A file that SQLite refuses, or that holds anything we did not make in it, is kept aside as
// "<name>.unusable-<UTC time>" with one error line, and the store starts empty. A file that
// cannot be opened or written leaves the store unusable rather than the game unplayable, with
// one error line: every report then fails and every board reads empty. In a folder that cannot
// be written the boards read what the file holds, and every report fails.
class LeaderboardStore {
 public:
  static constexpr const char* kFileName = "leaderboard.sqlite";

  // ":memory:" keeps the reports for the life of the object only.
  LeaderboardStore(const std::filesystem::path& path, std::ostream& problems);
  ~LeaderboardStore();
  LeaderboardStore(const LeaderboardStore&) = delete;
  LeaderboardStore& operator=(const LeaderboardStore&) = delete;

  bool Usable() const { return db_ != nullptr; }
  // True once the report is committed.
  bool Report(const std::string& leaderboardId, std::int64_t score, std::int64_t reportedAt);
  // Scores first reported at `since` or later.
  std::vector<LeaderboardEntry> Top(const std::string& leaderboardId, int count,
                                    std::int64_t since = 0) const;

  struct Row {
    std::string leaderboardId;
    std::int64_t score = 0;
    std::int64_t reportedAt = 0;
  };
  // Every board's scores, for a copy kept elsewhere.
  std::vector<Row> AllScores() const;

  struct Pending {
    std::string leaderboardId;
    std::int64_t score = 0;
  };
  // True once the report waits in the outbox (a lower one for the same board goes).
  bool Queue(const std::string& leaderboardId, std::int64_t score);
  std::vector<Pending> Outbox() const;
  // The server acknowledged `score`: what it covers leaves the outbox.
  void Delivered(const std::string& leaderboardId, std::int64_t score);
  void ClearOutbox();

  // Called after each committed change: for a store whose file does not outlive the process and
  // that keeps a copy elsewhere (the browser's).
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  // Our objects that `present` lacks made, the statements prepared; throws on failure.
  void SetUp(const std::vector<std::string>& present);
  void Prepare();
  // A file in a folder that cannot be written, checked and read as from read-only media.
  void OpenReadOnlyMedium(const std::filesystem::path& path);
  void Close();
  // Runs one statement of the outbox; false when it failed (and says so).
  bool Change(const char* sql, const std::string& leaderboardId, std::int64_t score);

  void EachRow(const char* sql, const std::function<void(sqlite3_stmt*)>& row) const;
  static std::string Column(sqlite3_stmt* stmt, int column);
  void Changed() const {
    if (changed_) changed_();
  }

  std::ostream& problems_;
  std::function<void()> changed_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
};

}  // namespace rollway
