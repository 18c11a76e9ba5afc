/*
 * Puts the same kind of object at the paths of three start-up files and checks that their readers
 * either take the content or fall back to defaults. Each row gets its own folder and log sink,
 * runs the window, account and pictures lookups in that order, then compares the values and the
 * log lines.
 */
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "host/services/AccountFile.h"
#include "host/services/PicturesFolder.h"
#include "host/storage/SmallFile.h"
#include "host/window/WindowPlacement.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

// Whatever is at the path of a file the game reads at start, it starts at once on the defaults,
// saying so in one line; only a small regular file is read.
TEST(EndlessFilesTest, OnlyASmallRegularFileIsReadAndAnythingElseGivesTheDefaults) {
  testing::TempFolder folder;
  // Making a character device needs root, so the row that calls mknod is passed over for other
  // users.
  const bool root = geteuid() == 0;
  // Read as either file: each takes its own keys.
  const std::string own = "width=480\nheight=800\nXDG_PICTURES_DIR=\"$HOME/Shots\"\n";
  // One kind of object to put at a path, with the reason the log must give for refusing it.
  struct Row {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string why;  // "" when the file is read
    bool needsRoot = false;
  };
  const Row rows[] = {
      {"a small file", [&](const fs::path& p) { std::ofstream(p) << own; }, ""},
      {"no file", [](const fs::path&) {}, ""},
      {"a symlink to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"a FIFO with no writer", [](const fs::path& p) { mkfifo(p.c_str(), 0644); },
       "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"one byte too large",
       [&](const fs::path& p) { std::ofstream(p) << own << std::string(kSmallFileLimit, '#'); },
       "larger than 8192 bytes"},
      {"a zero device of its own",
       [](const fs::path& p) { mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 5)); },
       "not a regular file", true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.needsRoot && !root) continue;
    const fs::path config = folder.Path() / std::to_string(n++);
    fs::create_directories(config);
    const fs::path window = config / kWindowPlacementFileName;
    const fs::path userDirs = config / "user-dirs.dirs";
    const fs::path account = config / AccountFile::kFileName;
    // The three paths get separate objects of the same kind, so one row tests each reader.
    for (const fs::path& file : {window, userDirs, account}) row.make(file);
    // A new sink per row keeps the lines of one row out of the next row's comparison.
    auto log = std::make_shared<MemoryLogSink>();
    ScopedLogSink scope(log);

    const WindowPlacement placement = WindowPlacement::Load(window);
    EXPECT_FALSE(AccountFile(config).Load()) << "none of them holds an account";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", "/home/player", 1);
    unsetenv("XDG_PICTURES_DIR");
    // A missing file also has an empty reason, so existence decides whether 480 and the Shots
    // folder are expected or the defaults are.
    const bool read = row.why.empty() && fs::exists(window);
    EXPECT_EQ(PicturesFolder(), read ? "/home/player/Shots" : "/home/player/Pictures");
    EXPECT_EQ(placement.width, read ? 480 : WindowPlacement{}.width);
    if (row.why.empty()) {
      // A missing file is an ordinary first start and is as silent as one that was read.
      EXPECT_EQ(log->Lines().size(), 0u);
      continue;
    }
    const std::vector<MemoryLogSink::Line> expected = {
        {LogLevel::Error,
         "Ignoring '" + window.string() + "': " + row.why + "; using the defaults"},
        {LogLevel::Error,
         "Ignoring '" + account.string() + "': " + row.why + "; using the defaults"},
        {LogLevel::Error,
         "Ignoring '" + userDirs.string() + "': " + row.why + "; using the defaults"},
    };
    // The comparison includes order: window, account, user-dirs, as the loads ran above.
    EXPECT_EQ(log->Lines(), expected);
  }
}

}  // namespace
}  // namespace rollway
