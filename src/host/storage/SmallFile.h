#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rollway {

// The most a settings file of the game's may hold; anything larger is not one of ours.
inline constexpr std::size_t kSmallFileLimit = 8 * 1024;

// The text of a small settings file, read without waiting and without limit of what is at the
// path: only a regular file of at most kSmallFileLimit bytes is read. None when there is no
// file; none, after one error line naming the file, when what is there cannot be used.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path);

}  // namespace rollway
