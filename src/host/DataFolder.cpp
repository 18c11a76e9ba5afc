/*
 * Picks the folder for saved data from the environment and checks, by writing a small file, that
 * it can be used.
 */
#include "host/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace rollway {

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "rollway";
  }
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the path starts at the working directory: ./.local/share/rollway.
  const std::filesystem::path base = home != nullptr && *home != '\0' ? home : ".";
  return base / ".local" / "share" / "rollway";
}

std::string PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    return "Cannot create the data folder " + folder.string() +
           (error ? ": " + error.message() : "");
  }
  const std::filesystem::path probe = folder / ".write-check";
  {
    std::ofstream out(probe);
    out << "ok";
    if (!out) return "Cannot write to the data folder " + folder.string();
  }
  // The inner block has closed the probe by now; a failed removal is ignored.
  std::filesystem::remove(probe, error);
  return {};
}

}  // namespace rollway
