/*
 * Keeps the account as encoded text under one browser storage key, passing each call on to the
 * storage helpers.
 */
#include "host/services/BrowserAccount.h"

#include "host/storage/BrowserStorage.h"

namespace rollway {

std::optional<Account> BrowserAccount::Load() {
  const StoredRecord record = ReadBrowserStorage(kStorageKey);
  // A missing record and one that fails to decode both come back as no account.
  return record.text ? DecodeAccount(*record.text) : std::nullopt;
}

bool BrowserAccount::Save(const Account& account) {
  return WriteBrowserStorage(kStorageKey, EncodeAccount(account));
}

void BrowserAccount::Remove() { RemoveBrowserStorage(kStorageKey); }

std::unique_ptr<AccountStore> MakeAccountStore(const std::filesystem::path&) {
  return std::make_unique<BrowserAccount>();
}

}  // namespace rollway
