#pragma once

#include <string>
#include <string_view>

namespace rollway {

class LeaderboardStore;

// A leaderboard store's scores and outbox as one text record (JSON), for a store whose file
// does not outlive the process.
std::string EncodeLeaderboard(const LeaderboardStore& store);

// Puts a record's scores and outbox into the store. What is not a record, and entries of the
// wrong shape, are left out; false when anything was.
bool RestoreLeaderboard(std::string_view record, LeaderboardStore& store);

}  // namespace rollway
