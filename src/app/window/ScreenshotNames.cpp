#include "app/window/ScreenshotNames.h"

#include <array>

#include "host/services/ShownFolder.h"

namespace rollway {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string ScreenshotNames::Next(const std::tm& localTime) {
  std::array<char, 32> stamp{};
  std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d-%H%M%S", &localTime);
  const std::string base = prefix_ + stamp.data();
  std::string name = base + ".png";
  std::error_code error;
  for (int n = 2; given_.contains(name) || std::filesystem::exists(folder_ / name, error); ++n) {
    name = base + "-" + std::to_string(n) + ".png";
  }
  given_.insert(name);
  return name;
}

std::string ScreenshotNotice(const std::filesystem::path& file) {
  // The folder on a line of its own: the notice breaks lines at spaces, and a path has none.
  return "Screenshot saved to " + ShownFolder(file.parent_path()) + "\n" + file.filename().string();
}

}  // namespace rollway
