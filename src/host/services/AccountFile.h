#pragma once

#include <filesystem>

#include "host/services/Account.h"

namespace rollway {

// `account.json` in the data folder, readable by its owner only. A save writes a file beside it
// and renames it into place, so a killed process leaves the old account or the new one whole.
class AccountFile final : public AccountStore {
 public:
  static constexpr const char* kFileName = "account.json";

  explicit AccountFile(std::filesystem::path folder) : path_(std::move(folder) / kFileName) {}

  std::optional<Account> Load() override;
  bool Save(const Account& account) override;
  void Remove() override;

 private:
  std::filesystem::path path_;
};

}  // namespace rollway
