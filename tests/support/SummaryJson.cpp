/*
 * Reads a file and parses it as JSON, reporting bad input without an exception.
 */
#include "support/SummaryJson.h"

#include "support/FileText.h"

namespace rollway::testing {

nlohmann::json ReadSummary(const std::filesystem::path& path) {
  return nlohmann::json::parse(ReadFile(path), nullptr, /*allow_exceptions=*/false);
}

}  // namespace rollway::testing
