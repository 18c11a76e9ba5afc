/*
 * Picks the online service's address, the option before the environment variable, and checks its
 * form without contacting it. An empty variable counts as unset.
 */
#include "app/runner/ServerAddress.h"

#include <cstdlib>

#include "app/runner/OptionTable.h"
#include "app/runner/UsageError.h"

namespace rollway {

std::optional<std::string> ServerAddress(const std::optional<std::string>& option) {
  std::optional<std::string> address = option;
  if (!address) {
    const char* variable = std::getenv("ROLLWAY_SERVER");
    if (variable == nullptr || *variable == '\0') return std::nullopt;
    address = variable;
  }
  const std::string where = option ? "option --server" : "ROLLWAY_SERVER";
  const bool web = address->starts_with("http://") || address->starts_with("https://");
  const bool host = address->find_first_not_of('/', address->find("://") + 3) != std::string::npos;
  if (!web || !host || address->find_first_of(" \t\r\n") != std::string::npos) {
    throw UsageError(where + ": " + Quoted(*address) +
                     " is not an http:// or https:// address");
  }
  return address;
}

}  // namespace rollway
