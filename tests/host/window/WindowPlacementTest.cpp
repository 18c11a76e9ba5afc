#include <fstream>

#include <gtest/gtest.h>

#include "host/window/WindowPlacement.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

TEST(WindowPlacementTest, ADamagedFileKeepsTheDefaultsOfWhatItCannotRead) {
  const WindowPlacement defaults;
  struct Case {
    const char* what;
    const char* text;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"empty", "", defaults},
      {"all of it, Windows line ends",
       "width=800\r\nheight=900\r\nx=-20\r\ny=40\r\nfullscreen=1\r\n",
       {800, 900, -20, 40, true}},
      {"not numbers", "width=wide\nheight=12x\nx=\ny=1e3\n", defaults},
      {"too small is raised to the least", "width=100\nheight=1\n", {320, 480, {}, {}, false}},
      {"too large or negative is ignored", "width=99999\nheight=-5\n", defaults},
      {"a place needs both x and y", "x=10\n", defaults},
      {"unknown keys and stray lines", "colour=red\nnonsense\n=3\nfullscreen=yes\n", defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WindowPlacement::Parse(c.text), c.expected);
  }
}

TEST(WindowPlacementTest, AFirstWindowLargerThanTheDisplayKeepsItsShapeAndFits) {
  struct Case {
    const char* what;
    WindowPlacement window;
    int areaWidth, areaHeight;
    int width, height;
  };
  const Case cases[] = {
      {"fits as it is", {}, 1920, 1400, 720, 1280},
      {"a 1080-line display", {}, 1920, 1050, 531, 945},
      {"a wide window on a narrow display", {1600, 900, {}, {}, false}, 1280, 1024, 1152, 648},
      {"never below the least size", {}, 300, 400, 320, 480},
      {"a remembered place keeps its size", {720, 1280, 10, 20, false}, 1920, 1050, 720, 1280},
      {"no area known", {}, 0, 0, 720, 1280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlacement fitted = c.window.FittedInto(c.areaWidth, c.areaHeight);
    EXPECT_EQ(fitted.width, c.width);
    EXPECT_EQ(fitted.height, c.height);
  }
}

TEST(WindowPlacementTest, SavedAndLoadedByTheNextLaunch) {
  testing::TempFolder folder;
  const auto file = folder.Path() / kWindowPlacementFileName;
  EXPECT_EQ(WindowPlacement::Load(file), WindowPlacement{}) << "no file yet";

  const WindowPlacement placement{640, 1000, 12, 34, true};
  ASSERT_TRUE(placement.Save(file));
  EXPECT_EQ(WindowPlacement::Load(file), placement);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));

  EXPECT_FALSE(placement.Save(folder.Path() / "missing" / kWindowPlacementFileName));
}

}  // namespace
}  // namespace rollway
