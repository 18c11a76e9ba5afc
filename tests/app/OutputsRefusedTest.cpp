/*
 * Starts the game, headless or windowed, with output paths it has to turn down, and checks the
 * exit status, the exact text on the error stream and that existing files stay as they were. The
 * fixture first lets the game fill a data folder, then `Writing` builds the arguments for one
 * output and `Run` starts the chosen mode and collects its errors. Status 2 goes with a refused
 * option or script line, 1 with a folder in use or a write that failed, 0 with a finished run. The
 * last test needs a small disk of its own and is skipped where none can be set up.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/runner/HeadlessRunner.h"
#include "app/window/WindowedGame.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "support/FileText.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;

enum class Mode { Headless, Windowed };

// A data folder that a game has played on, holding progress, and the nodes that outputs must
// never land on.
class OutputsRefusedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short run makes the game create its own files. The first test depends on that: it hard
    // links leaderboard.sqlite, which nothing else in this fixture creates.
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(std::vector<std::string>{"--data-dir", Data().string(), "--frames", "2"},
                          errors),
              0)
        << errors.str();
    {
      // The braces end this handle's life before a test starts the game on the same folder.
      SqlitePreferences prefs(Data() / kPreferencesFileName);
      prefs.SetInt("stars", 7);
      prefs.SetInt("score", 17);
      prefs.Save();
    }
    std::ofstream(Data() / "window.ini") << "width=480\nheight=800\n";
  }

  fs::path Data() const { return folder_.Path() / "data"; }
  fs::path At(const std::string& name) const { return folder_.Path() / name; }

  // Every file of the data folder with its bytes: what "nothing touched" compares.
  std::map<std::string, std::string> DataFiles() const {
    // Keyed by file name, so the order in which the folder is walked does not matter, and a file
    // that is added, removed or altered makes two snapshots unequal.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(Data())) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }

  int Run(Mode mode, std::vector<std::string> args) {
    // The stream is shared by all runs of a test. Without this, the exact comparisons would also
    // see the messages of earlier rows.
    errors_.str("");
    if (mode == Mode::Windowed) return RunWindowed(args, errors_);
    return RunHeadless(args, errors_);
  }

  // The arguments that put `path` where `option` says: an option's value, or a script's capture.
  std::vector<std::string> Writing(Mode mode, const std::string& option,
                                   const fs::path& path) const {
    std::vector<std::string> args = {"--data-dir", Data().string()};
    // Gives a headless run an end of its own. Windowed rows get no frame count, because they are
    // expected to be refused before any play.
    if (mode == Mode::Headless) args.insert(args.end(), {"--frames", "3"});
    // A capture is a script command and not an option, so it needs a script of one line; that is
    // why the expected message names the script with ":1". The script lies beside the data folder,
    // which keeps it out of the `DataFiles` comparison.
    if (option == "capture") {
      std::ofstream(At("script.txt")) << "capture " << path.string() << "\n";
      args.insert(args.end(), {"--script", At("script.txt").string()});
    } else {
      args.insert(args.end(), {option, path.string()});
    }
    return args;
  }

  testing::TempFolder folder_;
  std::ostringstream errors_;
};

TEST_F(OutputsRefusedTest, AnOutputOnTheDataFoldersFilesOrOnANodeIsRefusedUpFront) {
  // Making a device node takes root, so the rows that use one are left out for other users.
  const bool root = geteuid() == 0;
  fs::create_directory_symlink(Data(), At("data-link"));
  fs::create_directories(At("elsewhere"));
  fs::create_symlink(Data() / kPreferencesFileName, At("alias.txt"));
  // A hard link has a path of its own that does not resolve into the data folder, so comparing
  // resolved paths would miss it; only the identity of the file gives it away.
  fs::create_hard_link(Data() / "leaderboard.sqlite", At("hard-link.txt"));
  ASSERT_EQ(mkfifo(At("fifo").c_str(), 0644), 0);
  fs::create_symlink(At("fifo"), At("fifo-link.png"));
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = At("socket").string();
  // Strictly less, because `copy` writes no terminating zero: the last one has to come from the
  // zeroed `address`.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  // Binding is what creates the socket's node in the file system.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The system's null device, made here: what a capture must never rename a PNG over.
  if (root) {
    ASSERT_EQ(mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }

  // The expected line is put together as an opening quote, the path and then the row's message, so
  // each message begins with the closing quote.
  const std::string own = "' is the data folder's own file ";
  struct Row {
    Mode mode;
    std::string option;
    fs::path path;
    std::string message;  // after "rollway: " and the option or script line
    bool needsRoot = false;
  };
  // The rows reach the same few files by different routes: directly, through a linked folder,
  // through "..", through a linked file and through a hard link. The message gives the path as it
  // was typed and then the name of the file it really is, so `alias.txt` is reported as
  // preferences.sqlite.
  const Row rows[] = {
      {Mode::Headless, "--log", Data() / kPreferencesFileName, own + "preferences.sqlite"},
      // A companion that does not exist yet is the store's all the same.
      {Mode::Headless, "--summary", At("data-link") / "preferences.sqlite-wal",
       own + "preferences.sqlite-wal"},
      {Mode::Headless, "--frame-log", At("elsewhere") / ".." / "data" / "preferences.sqlite-shm",
       own + "preferences.sqlite-shm"},
      {Mode::Headless, "--log", At("alias.txt"), own + "preferences.sqlite"},
      {Mode::Headless, "--summary", At("hard-link.txt"), own + "leaderboard.sqlite"},
      {Mode::Headless, "--log", Data() / ".instance-lock", own + ".instance-lock"},
      {Mode::Headless, "--summary", Data() / "account.json", own + "account.json"},
      {Mode::Headless, "capture", Data() / "window.ini", own + "window.ini"},
      {Mode::Headless, "--summary", At("fifo"), "' is not a regular file"},
      {Mode::Headless, "capture", At("fifo-link.png"), "' is not a regular file"},
      {Mode::Headless, "--frame-log", At("socket"), "' is not a regular file"},
      {Mode::Headless, "capture", At("null"), "' is not a regular file", true},
      {Mode::Headless, "--log", At("null"), "' is not a regular file", true},
      {Mode::Windowed, "--log", At("data-link") / "window.ini", own + "window.ini"},
      {Mode::Windowed, "--frame-log", At("fifo"), "' is not a regular file"},
  };
  // Taken after the links and nodes are made, and compared after each row, so that a change is
  // reported under the row that caused it.
  const auto before = DataFiles();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option + " " + row.path.string());
    if (row.needsRoot && !root) continue;  // no device can be made
    const std::string where =
        row.option == "capture" ? At("script.txt").string() + ":1" : "option " + row.option;
    EXPECT_EQ(Run(row.mode, Writing(row.mode, row.option, row.path)), 2);
    EXPECT_EQ(errors_.str(), "rollway: " + where + ": '" + row.path.string() + row.message + "\n");
    EXPECT_EQ(DataFiles(), before) << "nothing in the data folder was touched";
  }
  close(sock);
  // A file renamed over the node would leave a regular file here, so the type is checked and not
  // just that something exists.
  EXPECT_EQ(fs::status(At("fifo")).type(), fs::file_type::fifo);
  if (root) {
    EXPECT_EQ(fs::status(At("null")).type(), fs::file_type::character);
  }
  const auto held = SqlitePreferences(Data() / kPreferencesFileName).Snapshot();
  EXPECT_EQ(held.at("stars"), 7);
  EXPECT_EQ(held.at("score"), 17);
}

TEST_F(OutputsRefusedTest, WindowedABadOptionLeavesTheDataFolderUnmade) {
  // None of the three levels exists yet. Checking the topmost one afterwards shows that no parent
  // was created on the way either.
  const fs::path deep = At("sub") / "dir" / "deep";
  EXPECT_EQ(Run(Mode::Windowed, {"--log", folder_.Path().string(), "--data-dir", deep.string()}),
            2);
  EXPECT_EQ(errors_.str(),
            "rollway: option --log: '" + folder_.Path().string() + "' is a folder\n");
  EXPECT_FALSE(fs::exists(At("sub")));
}

TEST_F(OutputsRefusedTest, ASecondGameRefusedByTheLockHasOpenedNoOutput) {
  const std::string running = "the running game's log\n";
  for (const Mode mode : {Mode::Headless, Mode::Windowed}) {
    std::ofstream(At("log.txt")) << running;
    std::ofstream(At("frames.txt")) << running;
    // Holds the folder as a running game would. It is released at the end of each pass, so the
    // next mode's pass can take it again.
    const DataFolder first(Data());
    ASSERT_EQ(first.Problem(), "");
    EXPECT_EQ(Run(mode, {"--data-dir", Data().string(), "--log", At("log.txt").string(),
                         "--frame-log", At("frames.txt").string()}),
              1);
    EXPECT_EQ(errors_.str(), "rollway: Another game is already running on the data folder " +
                                 Data().string() + "\n");
    // Opening a log for fresh writing would have emptied it, so the old text shows that the lock
    // was checked first.
    EXPECT_EQ(ReadFile(At("log.txt")), running);
    EXPECT_EQ(ReadFile(At("frames.txt")), running);
  }
}

// An output that does not fit on the disk: the old file stays, and the run says so once. With
// room again the same run replaces it whole.
TEST_F(OutputsRefusedTest, AnOutputCutShortLeavesTheOldFileAndEndsWithOne) {
  const fs::path pictures = At("pictures");
  testing::SmallDisk disk(pictures, "1m");
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  struct Row {
    std::string option;
    std::string file;
    std::string message;  // before the path
    std::string whole;    // what the new file starts with
  };
  const std::vector<Row> rows = {
      {"capture", "shot.png", "rollway: 1 screen capture could not be written: '", "\x89PNG"},
      {"--summary", "summary.json", "rollway: cannot write the summary to '", "{"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.option);
    const fs::path out = pictures / row.file;
    std::ofstream(out) << "the old file";
    // The disk is filled only after the old file is on it, as there would be no room for that file
    // otherwise.
    disk.Fill();
    // Built once and used for both runs, so that the room on the disk is all that differs. The
    // script for a capture is written outside the small disk and is not hindered by it.
    const auto args = Writing(Mode::Headless, row.option, out);
    EXPECT_EQ(Run(Mode::Headless, args), 1);
    EXPECT_EQ(errors_.str(), row.message + out.string() + "': No space left on device\n");
    EXPECT_EQ(ReadFile(out), "the old file");
    // A failed write must not leave its partial file beside the target.
    EXPECT_FALSE(fs::exists(out.string() + ".part"));

    disk.Free();
    EXPECT_EQ(Run(Mode::Headless, args), 0) << errors_.str();
    // Only the first bytes are compared, four for the PNG and one for the summary, since the rest
    // depends on the run.
    EXPECT_EQ(ReadFile(out).substr(0, row.whole.size()), row.whole);
  }
}

}  // namespace
}  // namespace rollway
