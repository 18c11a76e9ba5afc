#pragma once

#include <filesystem>
#include <string>

namespace rollway::testing {

// The whole file as text; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace rollway::testing
