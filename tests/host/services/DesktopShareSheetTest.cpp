/*
 * Checks which folder shared pictures go to and what a share leaves behind. The folder tests drive
 * the lookup through real environment variables and a user-dirs file, rebuilt for each case. The
 * share tests pass their own naming and clipboard functions into the sheet, so file names are
 * predictable, then read the outcome back from the folder, the recorded clipboard texts and the
 * notice queue.
 */
#include <cstdlib>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "host/services/DesktopShareSheet.h"
#include "host/services/PicturesFolder.h"
#include "platform/Notices.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for its lifetime.
class ScopedEnvironment {
 public:
  // Saves the old value before applying the new one, with nullopt for a variable that was not set.
  // The name is kept as a bare pointer, so it must outlive this object, as a string literal does.
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  // Undoes the changes newest first. If a name is set twice, the later entry holds the first new
  // value, so only the reverse order ends on the value from before both.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(PicturesFolderTest, FollowsTheXdgSettingsThenFallsBackToPictures) {
  testing::TempFolder home;
  fs::create_directories(home.Path() / ".config");
  struct Case {
    const char* what;
    std::optional<std::string> picturesDir;
    const char* userDirsLine;  // nullptr: no user-dirs file
    fs::path expected;
  };
  const Case cases[] = {
      {"the variable", "/srv/pics", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/pics"},
      {"the user-dirs file", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/Bilder\"",
       home.Path() / "Bilder"},
      {"an absolute user-dirs entry", std::nullopt, "XDG_PICTURES_DIR=\"/mnt/p\"", "/mnt/p"},
      {"a relative variable is ignored", "pics", nullptr, home.Path() / "Pictures"},
      {"nothing set", std::nullopt, nullptr, home.Path() / "Pictures"},
  };
  for (const Case& c : cases) {
    ScopedEnvironment environment;
    environment.Set("HOME", home.Path().string());
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    environment.Set("XDG_PICTURES_DIR", c.picturesDir);
    // The cases share one home folder, so a file left by the previous case would answer for one
    // that expects none.
    fs::remove(home.Path() / ".config" / "user-dirs.dirs");
    if (c.userDirsLine != nullptr) {
      // The stream is a temporary that closes at the end of this statement, so the lines are on
      // disk before the lookup reads them.
      std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "# written by a tool\n"
                                                                << c.userDirsLine << "\n";
    }
    EXPECT_EQ(PicturesFolder(), c.expected) << c.what;
  }
}

TEST(DesktopShareSheetTest, CopiesThePictureUnderANewNameCopiesTheTextAndSaysWhere) {
  testing::TempFolder data;
  testing::TempFolder home;
  const fs::path pictures = home.Path() / "Pictures";
  const fs::path screenshot = data.Path() / "share.png";
  std::ofstream(screenshot) << "png bytes";
  Notices notices;
  std::vector<std::string> clipboard;
  int named = 0;
  DesktopShareSheet sheet(
      notices, pictures, [&] { return "rollway-" + std::to_string(++named) + ".png"; },
      [&](const std::string& text) {
        clipboard.push_back(text);
        return true;
      });

  sheet.Share("I rolled 30", screenshot.string(), "", "", "image/png", true, "");
  sheet.Share("I rolled 31", screenshot.string(), "", "", "image/png", true, "");

  std::vector<fs::path> saved;
  // Directory order is unspecified, so the checks below compare the number of files and their
  // contents, not their sequence.
  for (const auto& entry : fs::directory_iterator(pictures)) saved.push_back(entry.path());
  ASSERT_EQ(saved.size(), 2u) << "each share keeps its own picture";
  for (const fs::path& picture : saved) EXPECT_EQ(testing::ReadFile(picture), "png bytes");
  EXPECT_TRUE(fs::exists(screenshot)) << "the data folder keeps its copy";
  EXPECT_EQ(clipboard, (std::vector<std::string>{"I rolled 30", "I rolled 31"}));
  // The first notice taken belongs to the first share, hence rollway-1.png although rollway-2.png
  // exists by now.
  const std::optional<std::string> notice = notices.TakeNext();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(*notice, "Saved to " + pictures.string() + "/\nrollway-1.png, text copied");
}

TEST(DesktopShareSheetTest, APictureThatCannotBeSavedIsSaid) {
  testing::TempFolder data;
  // A plain file at the folder's path blocks the save even for root, whom permissions would not
  // stop.
  std::ofstream(data.Path() / "taken") << "a file, not a folder";
  Notices notices;
  DesktopShareSheet sheet(
      notices, data.Path() / "taken", [] { return "rollway-1.png"; },
      [](const std::string&) { return true; });
  sheet.Share("text", (data.Path() / "missing.png").string(), "", "", "image/png", true, "");
  EXPECT_EQ(notices.TakeNext(),
            "Could not save the picture in " + (data.Path() / "taken").string() + ", text copied");
}

}  // namespace
}  // namespace rollway
