#pragma once

#include <filesystem>
#include <string_view>

namespace rollway {

// "<path>.<label>-<UTC time>", with a number added while that or its -wal/-shm companions
// exist.
std::filesystem::path FreeNameBeside(const std::filesystem::path& path, std::string_view label);

// Renames an SQLite file and its log companions to "<path>.unusable-<UTC time>" and returns that
// name; throws PreferencesError when a rename fails.
std::filesystem::path KeepAside(const std::filesystem::path& path);

}  // namespace rollway
