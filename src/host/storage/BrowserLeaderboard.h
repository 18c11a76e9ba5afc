#pragma once

namespace rollway {

class LeaderboardStore;

// The browser's file system lasts as long as the page: the leaderboard's scores and outbox live
// in a local-storage record of their own, read back into the store here and written whole after
// every change, so a report answered true survives a reload or a killed tab.
void KeepLeaderboardInBrowser(LeaderboardStore& store);

}  // namespace rollway
