/*
 * Shortens a path under $HOME for display; the slash in the prefix keeps /home/ann from matching
 * /home/anna.
 */
#include "host/services/ShownFolder.h"

#include <cstdlib>

namespace rollway {

std::string ShownFolder(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    const std::string prefix = std::string(home) + "/";
    if (text.starts_with(prefix)) text = "~/" + text.substr(prefix.size());
  }
  return text + "/";
}

}  // namespace rollway
