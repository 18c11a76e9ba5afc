#pragma once

#include <string>
#include <vector>

namespace rollway::server {

// Commands that all touch one hash tag, routed by `slotKey` (any key carrying that tag).
struct RedisBatch {
  std::string slotKey;
  std::vector<std::vector<std::string>> commands;
};

}  // namespace rollway::server
