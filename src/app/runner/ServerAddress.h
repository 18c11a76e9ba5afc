#pragma once

#include <optional>
#include <string>

namespace rollway {

// The online service's address: `--server URL`, else ROLLWAY_SERVER; none for the local layer.
// Throws UsageError for one that is not an http:// or https:// address.
std::optional<std::string> ServerAddress(const std::optional<std::string>& option);

}  // namespace rollway
