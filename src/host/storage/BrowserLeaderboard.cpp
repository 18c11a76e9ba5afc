/*
 * Fills the store from its browser record, then rewrites that record on changes.
 */
#include "host/storage/BrowserLeaderboard.h"

#include "host/storage/BrowserStorage.h"
#include "host/storage/LeaderboardRecord.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {
namespace {

constexpr const char* kStorageKey = "rollway.leaderboard";

}  // namespace

void KeepLeaderboardInBrowser(LeaderboardStore& store) {
  const StoredRecord record = ReadBrowserStorage(kStorageKey);
  if (record.text) RestoreLeaderboard(*record.text, store);
  // Set after the restore, whose own changes would otherwise overwrite the record while half
  // loaded.
  store.OnChange([&store] { WriteBrowserStorage(kStorageKey, EncodeLeaderboard(store)); });
}

}  // namespace rollway
