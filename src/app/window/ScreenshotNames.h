#pragma once

#include <ctime>
#include <filesystem>
#include <set>
#include <string>

namespace rollway {

// Dated names for F12 screenshots, "screenshot-2026-12-24-081530.png", never one already in the
// folder or already handed out (a capture is written a frame later): a second in the same
// second becomes "screenshot-2026-12-24-081530-2.png". Another prefix names other pictures.
class ScreenshotNames {
 public:
  explicit ScreenshotNames(std::filesystem::path folder, std::string prefix = "screenshot-")
      : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

  std::string Next(const std::tm& localTime);

 private:
  std::filesystem::path folder_;
  std::string prefix_;
  std::set<std::string> given_;
};

// The time of day here, for the names above.
std::tm LocalNow();

// What the player is told of a screenshot written to `file`: its folder, as a share tells of
// the picture it saves, and its name.
std::string ScreenshotNotice(const std::filesystem::path& file);

}  // namespace rollway
