#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/runner/HeadlessRunner.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "support/FileText.h"
#include "support/SmallDisk.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as the user `nobody`; returns its exit status, or -1.
int AsAnotherUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The kinds of folder where the lock file cannot be opened for writing: only a real second game
// is refused there.
TEST(DataFolderAccessTest, TheLockHoldsWhereItsFileCannotBeWritten) {
  testing::TempFolder folder;
  const fs::path mounted = folder.Path() / "mounted";
  testing::SmallDisk disk(mounted, "1m");
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  // Locked once by a game that could write there, or never.
  const fs::path withLock = mounted / "locked-before";
  const fs::path withoutLock = mounted / "never-locked";
  { const DataFolder first(withLock); }
  fs::create_directories(withoutLock);
  ASSERT_TRUE(disk.MakeReadOnly());

  for (const fs::path& data : {withLock, withoutLock}) {
    SCOPED_TRACE(data.filename().string());
    const DataFolder first(data);
    EXPECT_EQ(first.Problem(), "");
    const DataFolder second(data);
    EXPECT_EQ(second.Problem(),
              "Another game is already running on the data folder " + data.string());
  }
  EXPECT_FALSE(fs::exists(withoutLock / kDataFolderLockName));
  const DataFolder unmakeable(mounted / "new");
  EXPECT_EQ(unmakeable.Problem(), "Cannot create the data folder " + (mounted / "new").string() +
                                      ": Read-only file system");
}

// Played once as root, then as another user on the same folder: the lock file and the store are
// root's, so the game plays on what the store holds and says it cannot save.
TEST(DataFolderAccessTest, AnotherUsersLockFileAndStoreStillPlay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  testing::TempFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);
  const fs::path data = folder.Path() / "data";
  const fs::path log = folder.Path() / "log.txt";
  const fs::path summary = folder.Path() / "summary.json";
  std::ostringstream errors;
  ASSERT_EQ(
      RunHeadless(std::vector<std::string>{"--data-dir", data.string(), "--frames", "2"}, errors),
      0);
  {
    SqlitePreferences prefs(data / kPreferencesFileName);
    prefs.SetInt("stars", 7);
    prefs.Save();
  }
  fs::permissions(data, fs::perms::all);
  fs::permissions(data / kPreferencesFileName,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::vector<std::string> args = {"--data-dir", data.string(),    "--log",    log.string(),
                                         "--summary",  summary.string(), "--frames", "3"};
  {
    const DataFolder running(data);
    EXPECT_EQ(AsAnotherUser([&] {
                std::ostringstream ignored;
                return RunHeadless(args, ignored);
              }),
              1)
        << "a real second game is refused";
  }
  EXPECT_EQ(AsAnotherUser([&] {
              std::ostringstream ignored;
              return RunHeadless(args, ignored);
            }),
            0);
  const std::string text = testing::ReadFile(log);
  EXPECT_NE(text.find("Preferences loaded. stars = 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[error] Preferences: cannot save to "), std::string::npos) << text;
  EXPECT_EQ(testing::ReadSummary(summary)["ui"]["Toast"]["text"], "Progress cannot be saved");
  EXPECT_EQ(SqlitePreferences(data / kPreferencesFileName).GetInt("stars", 0), 7);
}

}  // namespace
}  // namespace rollway
