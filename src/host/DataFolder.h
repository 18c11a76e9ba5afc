#pragma once

#include <filesystem>
#include <string>

namespace rollway {

// $XDG_DATA_HOME/rollway, else ~/.local/share/rollway.
std::filesystem::path DefaultDataFolder();

// Creates the folder if needed and proves it writable. Returns an empty string on success,
// else a message for the player.
std::string PrepareDataFolder(const std::filesystem::path& folder);

inline constexpr const char* kPreferencesFileName = "preferences.sqlite";

}  // namespace rollway
