/*
 * Starts the game on data folders that are damaged, read-only or at a limit, and checks that the
 * progress in them survives. Each row of `kProgress` prepares a folder with its `make` function
 * and states the arguments, the error line, a log line and the stored values to expect. The test
 * hands the files to the player or blocks writing only once everything is in place, then lets
 * `RunGame` play in a child process, so that giving up privileges does not affect the test itself.
 * The log and the store are read after the child has ended.
 */
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/runner/HeadlessRunner.h"
#include "host/storage/DataFolder.h"
#include "host/storage/LeaderboardStore.h"
#include "host/storage/SqlitePreferences.h"
#include "support/FileText.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// Serves as user and group id alike, in `RunGame` and in `OwnAll`, so the child that switches to
// it owns the files handed over.
constexpr uid_t kNobody = 65534;
// Plays for a few frames and pauses. The leaderboard rows use it to reach a score report, which
// they look for in the log as `ReportScore: true`.
constexpr const char* kPauseAfterPlay = "wait 2\npress Play\nwait 5\npress Pause\nwait 1\n";

// The game run in a child process, as a player without privileges where `asPlayer` (root writes
// to read-only files); returns its exit status.
int RunGame(const std::vector<std::string>& args, bool asPlayer) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The groups go first and the user id last: once the user id is given up, the process no
    // longer has the right to change its groups. A failed step ends the child with 99, so the game
    // never runs with more rights than the row asks for.
    if (asPlayer && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(99);
    }
    const int status = RunHeadless(args, std::cerr);
    // Leaves at once, without exit handlers or destructors. The child is a copy of the test
    // process and would otherwise go on with the tests or flush output buffered by the parent a
    // second time.
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 128 plus the signal's number, for example 139 for signal 11,
  // so a crash cannot pass for status 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

fs::path Prefs(const fs::path& data) { return data / kPreferencesFileName; }

// Uses the game's own store class, so a row that goes on to damage the file starts from one the
// game would accept.
void WriteStore(const fs::path& data, const Values& values) {
  fs::create_directories(data);
  SqlitePreferences prefs(Prefs(data));
  for (const auto& [key, value] : values) prefs.SetInt(key, value);
  prefs.Save();
}

// Toggles one bit and keeps the length: a byte of 0 becomes 4, and a second call would undo it.
// The file must be longer than `offset`, which is not checked.
void FlipBit(const fs::path& file, std::size_t offset) {
  std::string bytes = testing::ReadFile(file);
  bytes[offset] ^= 0x04;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Does nothing without root, when the files already belong to the user who runs the game. The root
// folder is changed separately because the iterator does not yield it, and `lchown` changes a link
// itself and not what it points to.
void OwnAll(const fs::path& root) {
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(root.c_str(), kNobody, kNobody), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
  }
}

std::vector<std::string> ErrorLines(const std::string& log) {
  std::vector<std::string> errors;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // Only the start of a line counts, so the tag quoted inside another message is not taken for
    // an error.
    if (line.starts_with("[error] ")) errors.push_back(line);
  }
  return errors;
}

// A folder that cannot be opened gives an empty set and no exception.
std::set<fs::path> Listing(const fs::path& folder) {
  std::set<fs::path> names;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.insert(entry.path());
  return names;
}

// Matches by prefix, such as `preferences.sqlite.unusable-`, so whatever follows it in the name is
// free.
bool AnyAside(const fs::path& data, const std::string& file) {
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename().string().starts_with(file + ".unusable-")) return true;
  }
  return false;
}

// A player's progress that the game can read is kept, whatever else is wrong with the files.
struct ProgressCase {
  // Also the suffix of the test's name, so it must be unique in the table and hold only characters
  // that googletest accepts there.
  const char* name;
  // The data folder as the game finds it; `root` holds it and is free for the row's own use.
  std::function<void(const fs::path& root, const fs::path& data)> make;
  std::vector<std::string> args;
  const char* script;  // or nullptr
  bool asPlayer;
  // Matched as a part of that line, after the first "DATA" in it is replaced by the path of the
  // data folder.
  const char* error;  // what the run's one error line says, or nullptr for none
  const char* line;   // a line its log holds
  // A value of -1 means that the key must not be stored: {"volume", -1} demands that no volume was
  // saved.
  Values kept;        // what the store holds afterwards, among other keys
  const char* aside;  // the file that is set aside, if any
  // The data folder, made, cannot be written during the run (a read-only mount).
  bool unwritable = false;
};
// Found by googletest when it describes a parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const ProgressCase& test, std::ostream* out) { *out << test.name; }

const ProgressCase kProgress[] = {
    {"TextInOneRow",
     [](const fs::path&, const fs::path& data) {
       WriteStore(data, {{"stars", 25}, {"score", 40}});
       // Goes in by plain SQL, because `SetInt` takes nothing but integers.
       testing::ExecSql(Prefs(data), "INSERT INTO preferences VALUES('skin_ball', 'abc', 0)");
     },
     {"--frames", "3"},
     nullptr,
     false,
     "dropped the value of \"skin_ball\" from \"DATA/preferences.sqlite\": it is not a 32-bit "
     "integer under a text key; a copy of the file is kept as",
     "Preferences loaded. stars = 25",
     {{"stars", 25}, {"score", 40}},
     nullptr},
    {"FlippedBitInTheHeader",
     [](const fs::path&, const fs::path& data) {
       WriteStore(data, {{"stars", 25}, {"score", 40}});
       // Byte 36 is the highest of four big-endian bytes, so a count of 0 turns into 0x04000000,
       // or 67,108,864 pages. The integrity check objects to that, while the rows can still be
       // read.
       FlipBit(Prefs(data), 36);  // the count of free pages
     },
     {"--frames", "3"},
     nullptr,
     false,
     "(integrity check: *** in database main ***; ",
     "Preferences loaded. stars = 25",
     {{"stars", 25}, {"score", 40}},
     kPreferencesFileName},
    {"ReadOnlyForOneLaunch",
     [](const fs::path& root, const fs::path& data) {
       WriteStore(data, {{"stars", 25}});
       // This row has two launches. The first happens here, as the player with a read-only store,
       // and must still end well; the write permission then returns and the test's own run has to
       // save, volume included. Root would write to the file in spite of its mode, hence the
       // change of owner and `asPlayer`.
       OwnAll(root);
       fs::permissions(Prefs(data),
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       ASSERT_EQ(RunGame({"--data-dir", data.string(), "--frames", "3"}, true), 0);
       fs::permissions(Prefs(data), fs::perms::owner_write, fs::perm_options::add);
     },
     {"--frames", "3"},
     nullptr,
     true,
     nullptr,
     "Preferences saved. volume = 1",
     {{"stars", 25}, {"volume", 1}},
     nullptr},
    {"FullStarBalance",
     [](const fs::path&, const fs::path& data) {
       // One more star would overflow the 32-bit value, so the balance has to stay at 2147483647
       // through the long run on autoplay.
       WriteStore(data, {{"stars", INT32_MAX}});
     },
     {"--running", "--autoplay", "--frames", "1500"},
     nullptr,
     false,
     nullptr,
     "Preferences saved. stars = 2147483647",
     {{"stars", INT32_MAX}},
     nullptr},
    {"LeaderboardNotADatabase",
     [](const fs::path&, const fs::path& data) {
       fs::create_directories(data);
       std::ofstream(data / LeaderboardStore::kFileName) << "best=12\n";
     },
     {},
     kPauseAfterPlay,
     false,
     "Leaderboard: \"DATA/leaderboard.sqlite\" is not a usable database (file is not a "
     "database); kept it aside as",
     "ReportScore: true",
     {},
     LeaderboardStore::kFileName},
    {"LeaderboardWithATrigger",
     [](const fs::path&, const fs::path& data) {
       fs::create_directories(data);
       // The recursive query in the trigger has no end, so the first insert into this table would
       // never return. The run can only finish if the trigger is noticed before a score is
       // reported.
       testing::ExecSql(
           data / LeaderboardStore::kFileName,
           "CREATE TABLE scores(leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at "
           "INTEGER NOT NULL, PRIMARY KEY (leaderboard, score)) WITHOUT ROWID; CREATE TRIGGER t "
           "AFTER INSERT ON scores BEGIN INSERT OR IGNORE INTO scores WITH RECURSIVE c(x) AS "
           "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT 'spin', x, 0 FROM c; END");
     },
     {},
     kPauseAfterPlay,
     false,
     "(it holds trigger t, which is not ours); kept it aside as",
     "ReportScore: true",
     {},
     LeaderboardStore::kFileName},
    {"UnwritableDataFolder",
     [](const fs::path&, const fs::path& data) {
       WriteStore(data, {{"stars", 25}, {"score", 40}});
       std::ostringstream problems;
       ASSERT_TRUE(
           LeaderboardStore(data / LeaderboardStore::kFileName, problems).Report("best", 40, 1));
     },
     {},
     kPauseAfterPlay,
     false,
     "Preferences: cannot save to \"DATA/preferences.sqlite\" (cannot write its folder: ",
     "Preferences loaded. stars = 25",
     {{"stars", 25}, {"score", 40}, {"volume", -1}},
     nullptr,
     true},
    // Kept aside by the first launch that can.
    {"UnwritableDataFolderWithAFlippedBit",
     [](const fs::path&, const fs::path& data) {
       WriteStore(data, {{"stars", 25}, {"score", 40}});
       // The same damage as above, but in a folder that cannot be written, so the file cannot be
       // set aside: `aside` is null and the values are read where they are.
       FlipBit(Prefs(data), 36);
     },
     {},
     kPauseAfterPlay,
     false,
     "Preferences: cannot save to \"DATA/preferences.sqlite\" (it is not a usable database "
     "(integrity check: *** in database main ***; ",
     "Preferences loaded. stars = 25",
     {{"stars", 25}, {"score", 40}},
     nullptr,
     true},
    // A first launch from read-only media.
    {"UnwritableDataFolderWithoutAStore",
     [](const fs::path&, const fs::path& data) { fs::create_directories(data); },
     {},
     kPauseAfterPlay,
     false,
     "Preferences: cannot save to \"DATA/preferences.sqlite\" (cannot write its folder: ",
     "Preferences loaded. stars = 0",
     {{"stars", -1}},
     nullptr,
     true},
};

class ProgressKeptTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressKeptTest, PlaysOnWithOneErrorLineAtMostAndKeepsWhatCanBeRead) {
  const ProgressCase& row = GetParam();
  testing::TempFolder folder;
  const fs::path root = folder.Path() / "player";
  // The script and the log go into `root`, one level up, so they can be written even when the data
  // folder cannot.
  const fs::path data = root / "data";
  fs::create_directories(root);
  // The player reaches its folder through the test's own.
  fs::permissions(folder.Path(), fs::perms::others_exec, fs::perm_options::add);
  row.make(root, data);
  std::vector<std::string> args = {"--data-dir", data.string(), "--log",
                                   (root / "log.txt").string()};
  if (row.script != nullptr) {
    std::ofstream(root / "script.txt") << row.script;
    args.insert(args.end(), {"--script", (root / "script.txt").string()});
  }
  args.insert(args.end(), row.args.begin(), row.args.end());
  // Comes after the script is written, so the player owns that as well as the folder in which the
  // log is created.
  if (row.asPlayer) OwnAll(root);
  // Declared after `folder` and so destroyed before it: the block on writing is gone by the time
  // the temporary folder is removed.
  std::optional<testing::UnwritableFolder> unwritable;
  if (row.unwritable) {
    unwritable.emplace(data);
    if (!unwritable->Problem().empty()) GTEST_SKIP() << unwritable->Problem();
  }
  // Listed once the folder is already unwritable, so that setting up the block is not mistaken for
  // something the run did.
  const std::set<fs::path> before = Listing(data);

  EXPECT_EQ(RunGame(args, row.asPlayer), 0);
  if (row.unwritable) {
    EXPECT_EQ(Listing(data), before) << "nothing made beside the stores";
  }

  const std::string log = testing::ReadFile(root / "log.txt");
  const std::vector<std::string> errors = ErrorLines(log);
  if (row.error == nullptr) {
    EXPECT_TRUE(errors.empty()) << log;
  } else {
    ASSERT_EQ(errors.size(), 1u) << log;
    std::string expected = row.error;
    if (const auto at = expected.find("DATA"); at != std::string::npos) {
      expected.replace(at, 4, data.string());
    }
    EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
  }
  // The line breaks on both sides demand a whole line: "stars = 25" must not be satisfied by
  // "stars = 250".
  EXPECT_NE(log.find(std::string("\n") + row.line + "\n"), std::string::npos) << log;
  // Read as the game reads it, the folder still unwritable for those rows.
  const Values held = SqlitePreferences(Prefs(data)).Snapshot();
  for (const auto& [key, value] : row.kept) {
    EXPECT_EQ(held.contains(key) ? held.at(key) : -1, value) << key;
  }
  // The `&&` keeps a null `aside` away from `AnyAside`, whose string parameter cannot be built
  // from a null pointer.
  EXPECT_EQ(row.aside != nullptr && AnyAside(data, row.aside), row.aside != nullptr);
}

// Names each test after its row instead of a number, so it ends in "/TextInOneRow" and can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Files, ProgressKeptTest, ::testing::ValuesIn(kProgress),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace rollway
