/*
 * Pins the file names given to screenshots and the wording of the notice about a saved one. A name
 * counts as taken when its file exists or when the same object has already handed it out, and a
 * number is then added from 2 upwards.
 */
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/window/ScreenshotNames.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

TEST(ScreenshotNamesTest, DatedAndNeverOneAlreadyTakenOrHandedOut) {
  testing::TempFolder folder;
  std::tm when{};
  // `std::tm` counts years from 1900 and months from 0, so month 11 is December.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 8;
  when.tm_min = 5;
  when.tm_sec = 9;
  std::ofstream(folder.Path() / "screenshot-2026-12-24-080509.png") << "from an earlier launch";

  ScreenshotNames names(folder.Path());
  EXPECT_EQ(names.Next(when), "screenshot-2026-12-24-080509-2.png");
  // Not on disk yet (written a frame later), still not given twice.
  EXPECT_EQ(names.Next(when), "screenshot-2026-12-24-080509-3.png");
  when.tm_sec = 10;
  EXPECT_EQ(names.Next(when), "screenshot-2026-12-24-080510.png");
}

TEST(ScreenshotNamesTest, TheNoticeNamesTheFolderAsAShareDoes) {
  const char* home = std::getenv("HOME");
  // Copied, because the pointer from `getenv` may no longer hold the old value once `setenv` has
  // run.
  const std::string kept = home != nullptr ? home : "";
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(ScreenshotNotice("/home/player/.local/share/rollway/screenshot-1.png"),
            "Screenshot saved to ~/.local/share/rollway/\nscreenshot-1.png");
  EXPECT_EQ(ScreenshotNotice("/srv/play/screenshot-1.png"),
            "Screenshot saved to /srv/play/\nscreenshot-1.png");
  if (home != nullptr) {
    setenv("HOME", kept.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

}  // namespace
}  // namespace rollway
