/*
 * Ties a uniquely named temporary folder to an object's lifetime.
 */
#include "support/BenchFolder.h"

#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace rollway::bench {

BenchFolder::BenchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rollway-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

BenchFolder::~BenchFolder() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rollway::bench
