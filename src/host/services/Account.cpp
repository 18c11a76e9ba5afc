/*
 * Turns an account into the JSON text that both account stores keep, and back again, accepting a
 * record only when it is complete.
 */
#include "host/services/Account.h"

#include <nlohmann/json.hpp>

namespace rollway {

std::string EncodeAccount(const Account& account) {
  return nlohmann::json{{"server", account.server},
                        {"playerId", account.playerId},
                        {"token", account.token},
                        {"name", account.name}}
      .dump();
}

std::optional<Account> DecodeAccount(std::string_view record) {
  // With exceptions off, malformed text parses to a discarded value, which is not an object and so
  // fails the next check.
  const auto json = nlohmann::json::parse(record, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Account account;
  for (auto [key, field] : {std::pair{"server", &account.server},
                            {"playerId", &account.playerId},
                            {"token", &account.token},
                            {"name", &account.name}}) {
    const auto value = json.find(key);
    if (value == json.end() || !value->is_string()) return std::nullopt;
    *field = value->get<std::string>();
  }
  // An empty server or name passes; an empty token or player id does not.
  if (account.token.empty() || account.playerId.empty()) return std::nullopt;
  return account;
}

}  // namespace rollway
