#pragma once

#include <filesystem>
#include <string>

namespace rollway {

// A folder as a player reads it in a notice: "~/Pictures/" under the home folder.
std::string ShownFolder(const std::filesystem::path& folder);

}  // namespace rollway
