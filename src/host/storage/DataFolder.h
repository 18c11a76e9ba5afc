#pragma once

#include <filesystem>
#include <string>

namespace rollway {

// $XDG_DATA_HOME/rollway, else ~/.local/share/rollway.
std::filesystem::path DefaultDataFolder();

inline constexpr const char* kPreferencesFileName = "preferences.sqlite";
// Held by the game that plays on the folder.
inline constexpr const char* kDataFolderLockName = ".instance-lock";

// One game's hold on its data folder: made if needed, proved readable, and locked for as long as
// this object lives, so that a second game on the same folder is refused before it touches the
// store or any output. The lock is the kernel's (flock), so a killed game leaves none behind.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path path);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Empty when the folder is ready and held; otherwise one message for the player.
  const std::string& Problem() const { return problem_; }

 private:
  void Lock(int folder);

  std::filesystem::path path_;
  std::string problem_;
  int lock_ = -1;
};

}  // namespace rollway
