/*
 * Tries the environment first, then the user-dirs file, then a fixed folder under home. Relative
 * or missing paths fall through to the next choice, and nothing here checks that the folder exists
 * or creates it.
 */
#include "host/services/PicturesFolder.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "host/storage/SmallFile.h"

namespace rollway {
namespace {

std::filesystem::path FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

// The file holds shell assignments such as XDG_PICTURES_DIR="$HOME/Pictures".
std::filesystem::path FromUserDirs(const std::filesystem::path& home) {
  std::filesystem::path config = FromEnvironment("XDG_CONFIG_HOME");
  // An unset variable gives an empty path, which is not absolute, so it takes the same default as
  // a relative one.
  if (!config.is_absolute()) config = home / ".config";
  std::istringstream in(ReadSmallFile(config / "user-dirs.dirs").value_or(""));
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(kKey)) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // Six characters drop "$HOME/", so "$HOME/Pictures" gives home / "Pictures"; the rest must be
    // relative, as an absolute operand would replace home. A bare "$HOME" has five, and the min
    // keeps substr in range.
    if (value.starts_with("$HOME"))
      return home / value.substr(std::min<std::size_t>(6, value.size()));
    if (std::filesystem::path(value).is_absolute()) return value;
  }
  return {};
}

}  // namespace

std::filesystem::path PicturesFolder() {
  if (const auto fromEnvironment = FromEnvironment("XDG_PICTURES_DIR");
      fromEnvironment.is_absolute()) {
    return fromEnvironment;
  }
  std::filesystem::path home = FromEnvironment("HOME");
  if (!home.is_absolute()) home = std::filesystem::current_path();
  if (auto fromUserDirs = FromUserDirs(home); !fromUserDirs.empty()) return fromUserDirs;
  return home / "Pictures";
}

}  // namespace rollway
