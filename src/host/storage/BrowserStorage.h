#pragma once

#include <optional>
#include <string>

namespace rollway {

// The browser's synchronous local storage, one text record under each key. A write that has
// returned true survives the tab being killed.
struct StoredRecord {
  bool readable = false;            // false: the storage is blocked
  std::optional<std::string> text;  // none: nothing stored yet
};

StoredRecord ReadBrowserStorage(const std::string& key);
// False when the storage refused (blocked, full).
bool WriteBrowserStorage(const std::string& key, const std::string& text);
void RemoveBrowserStorage(const std::string& key);

}  // namespace rollway
