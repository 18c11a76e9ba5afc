#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace rollway::testing {

// The runner's summary file, parsed; a discarded value when it is missing or not valid JSON.
nlohmann::json ReadSummary(const std::filesystem::path& path);

}  // namespace rollway::testing
