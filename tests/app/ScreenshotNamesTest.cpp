#include <fstream>

#include <gtest/gtest.h>

#include "app/window/ScreenshotNames.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

TEST(ScreenshotNamesTest, DatedAndNeverOneAlreadyTakenOrHandedOut) {
  testing::TempFolder folder;
  std::tm when{};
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

}  // namespace
}  // namespace rollway
