/*
 * Reads a file into a string by streaming its whole buffer at once.
 */
#include "support/FileText.h"

#include <fstream>
#include <sstream>

namespace rollway::testing {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace rollway::testing
