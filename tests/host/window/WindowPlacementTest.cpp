/*
 * Checks how a window's size, place and fullscreen flag survive bad text, a changed display and a
 * restart. Two table-driven tests feed Parse and FittedInto and compare whole placements, so a
 * field that should have stayed untouched is checked too. The last test writes through Save and
 * reads back with Load in a temporary folder.
 */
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
  // A number counts only if the whole value is one, so 12x and 1e3 are dropped. Small positive
  // sizes are raised to 320 by 480, while negative or huge ones leave the default.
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

TEST(WindowPlacementTest, AWindowLargerThanItsDisplayKeepsItsShapeAndFitsEveryLaunch) {
  using Area = WindowPlacement::DisplayArea;
  struct Case {
    const char* what;
    WindowPlacement window;
    Area area;
    WindowPlacement expected;
  };
  const Area fullHd{0, 30, 1920, 1050};  // below a top panel
  // Only a window exceeding the area shrinks, to nine tenths of the limiting side: 1050 gives 945,
  // and 480 * 945 / 1120 gives 405. Centring then yields x = (1920 - 405) / 2 = 757 and y = 30 +
  // (1050 - 945) / 2 = 82, both rounded down. A window that fits is only shifted: 1920 - 720 =
  // 1200.
  const Case cases[] = {
      {"fits as it is", {}, {0, 0, 1920, 1400}, {}},
      {"a 1080-line display", {}, fullHd, {531, 945, {}, {}, false}},
      {"a wide window on a narrow display",
       {1600, 900, {}, {}, false},
       {0, 0, 1280, 1024},
       {1152, 648, {}, {}, false}},
      {"never below the least size", {}, {0, 0, 300, 400}, {320, 480, {}, {}, false}},
      {"no area known", {}, {}, {}},
      // Saved on a portrait display, opened on a landscape one: shrunk and centred like a first
      // window, fullscreen kept.
      {"saved on a larger display", {480, 1120, 300, 400, true}, fullHd, {405, 945, 757, 82, true}},
      {"a remembered place that fits stays", {720, 900, 10, 40, false}, fullHd, {720, 900, 10, 40}},
      {"hanging off the bottom right is moved in",
       {720, 1000, 1500, 300, false},
       fullHd,
       {720, 1000, 1200, 80, false}},
      {"above the panel is moved below it", {720, 900, 10, 0, false}, fullHd, {720, 900, 10, 30}},
      {"on a display to the right of the first",
       {480, 800, 2000, 100, false},
       {1920, 0, 1920, 1080},
       {480, 800, 2000, 100, false}},
  };
  for (const Case& c : cases) {
    // Names the failing row in the output, since all rows share one expectation.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.window.FittedInto(c.area), c.expected);
  }
}

TEST(WindowPlacementTest, SavedAndLoadedByTheNextLaunch) {
  testing::TempFolder folder;
  const auto file = folder.Path() / kWindowPlacementFileName;
  EXPECT_EQ(WindowPlacement::Load(file), WindowPlacement{}) << "no file yet";

  // Every value is distinct, so swapped fields would fail the comparison.
  const WindowPlacement placement{640, 1000, 12, 34, true};
  ASSERT_TRUE(placement.Save(file));
  EXPECT_EQ(WindowPlacement::Load(file), placement);
  // No side file with the .new suffix may remain after a successful save.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));

  // Save reports an absent parent folder by returning false.
  EXPECT_FALSE(placement.Save(folder.Path() / "missing" / kWindowPlacementFileName));
}

}  // namespace
}  // namespace rollway
