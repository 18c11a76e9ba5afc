/*
 * Keeps the account as one small JSON file, leaving the format to EncodeAccount and DecodeAccount
 * and the disk work to the storage helpers.
 */
#include "host/services/AccountFile.h"

#include "host/storage/SmallFile.h"
#include "host/storage/WholeFile.h"

namespace rollway {

std::optional<Account> AccountFile::Load() {
  const std::optional<std::string> text = ReadSmallFile(path_);
  if (!text) return std::nullopt;
  return DecodeAccount(*text);
}

bool AccountFile::Save(const Account& account) {
  // The owner's alone, so the token is never readable by others.
  return WriteWholeFile(path_, EncodeAccount(account), 0600).empty();
}

void AccountFile::Remove() {
  // Taking an error_code stops remove from throwing on failure, so Remove returns normally either
  // way.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::unique_ptr<AccountStore> MakeAccountStore(const std::filesystem::path& dataFolder) {
  return std::make_unique<AccountFile>(dataFolder);
}

}  // namespace rollway
