#pragma once

#include "host/services/Account.h"

namespace rollway {

// The account in a local-storage record of its own: the page's origin alone can read it.
class BrowserAccount final : public AccountStore {
 public:
  static constexpr const char* kStorageKey = "rollway.account";

  std::optional<Account> Load() override;
  bool Save(const Account& account) override;
  void Remove() override;
};

}  // namespace rollway
