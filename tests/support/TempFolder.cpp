/*
 * Creates a uniquely named temporary folder and deletes it with its contents.
 */
#include "support/TempFolder.h"

#include <string>
#include <system_error>

#include <stdlib.h>

namespace rollway::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rollway-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in pattern.
  if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rollway::testing
