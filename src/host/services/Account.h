#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rollway {

// The anonymous account the online service made for this device. The token is a secret: it
// goes only into the account's own record and the Authorization header.
struct Account {
  std::string server;
  std::string playerId;
  std::string token;
  std::string name;
};

std::string EncodeAccount(const Account& account);
// None for a record that is damaged or lacks a field.
std::optional<Account> DecodeAccount(std::string_view record);

// Where the account is kept between launches.
class AccountStore {
 public:
  virtual ~AccountStore() = default;
  virtual std::optional<Account> Load() = 0;
  // True once the account is kept whole.
  virtual bool Save(const Account& account) = 0;
  virtual void Remove() = 0;
};

// This build's store: account.json in the data folder, or the browser's local storage.
std::unique_ptr<AccountStore> MakeAccountStore(const std::filesystem::path& dataFolder);

}  // namespace rollway
