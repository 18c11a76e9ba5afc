#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/GameServices.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rollway {

// Score reports per leaderboard in an SQLite file of their own, with the preferences'
// durability (WAL, synchronous NORMAL): a report that Report() confirmed survives the process
// being killed. A board keeps each distinct score once, with the time it was first reported.
//
// A file that cannot be opened leaves the store unusable rather than the game unplayable: every
// report then fails and every board reads empty.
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
  std::vector<LeaderboardEntry> Top(const std::string& leaderboardId, int count) const;

 private:
  void Close();

  std::ostream& problems_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
};

}  // namespace rollway
