/*
 * Runs the leaderboard store on real SQLite files and checks what it keeps, what it refuses and
 * what it logs. The fixture gives each test its own folder and a captured log, and stores are
 * usually closed by a scope before the file is reopened or its bytes are read. Later parts cover
 * folders that cannot be written, files that hold foreign content, and a child process killed
 * while it reports scores.
 */
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/storage/LeaderboardStore.h"
#include "platform/Log.h"
#include "support/SqlFile.h"
#include "support/TempFolder.h"
#include "support/UnwritableFolder.h"

namespace rollway {
namespace {

std::vector<std::int64_t> Scores(const std::vector<LeaderboardEntry>& entries) {
  std::vector<std::int64_t> scores;
  for (const auto& entry : entries) scores.push_back(entry.score);
  return scores;
}

std::vector<std::string> ErrorLines(const MemoryLogSink& sink) {
  std::vector<std::string> errors;
  for (const auto& line : sink.Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  }
  return errors;
}

// Binary mode matters here because the result is compared byte for byte with a later read.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LeaderboardStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / LeaderboardStore::kFileName; }
  // Finds databases that were set aside. A database's -wal and -shm companions can carry the same
  // marker in their names, so they are left out to keep the count at one per database.
  std::vector<std::filesystem::path> Aside() const {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".unusable-") != std::string::npos && !name.ends_with("-wal") &&
          !name.ends_with("-shm")) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  testing::TempFolder folder_;
  std::ostringstream problems_;
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
  // Built from log_, so it must stay declared after it: members are initialised in declaration
  // order.
  ScopedLogSink scopedLog_{log_};
};

TEST_F(LeaderboardStoreTest, KeepsEachBoardsDistinctScoresBestFirstWithTheirFirstDate) {
  {
    LeaderboardStore store(File(), problems_);
    // Score 30 is reported at 100 and again at 102. The board must list it once with the date 100,
    // and the negative and 2^40 scores check the ordering at both ends.
    const std::pair<std::int64_t, std::int64_t> reports[] = {
        {30, 100}, {12, 101}, {30, 102}, {45, 103}, {-5, 104}, {1LL << 40, 105}};
    for (const auto& [score, at] : reports) ASSERT_TRUE(store.Report("main", score, at));
    ASSERT_TRUE(store.Report("other", 999, 106));
  }
  // Reads through a second store after the first was closed, so the results come from the file and
  // not from memory.
  const LeaderboardStore reopened(File(), problems_);
  const auto top = reopened.Top("main", 10);
  EXPECT_EQ(Scores(top), (std::vector<std::int64_t>{1LL << 40, 45, 30, 12, -5}));
  EXPECT_EQ(top[2].reportedAt, 100) << "the date a score was first reached";
  EXPECT_EQ(Scores(reopened.Top("main", 2)), (std::vector<std::int64_t>{1LL << 40, 45}));
  EXPECT_TRUE(reopened.Top("none", 10).empty());
  // A board name that contains SQL must be treated as data. It finds nothing, and the next check
  // shows that the scores table still exists.
  EXPECT_TRUE(reopened.Top("'; DROP TABLE scores; --", 10).empty());
  EXPECT_EQ(reopened.Top("other", 10).size(), 1u);
  EXPECT_TRUE(problems_.str().empty()) << problems_.str();
}

TEST_F(LeaderboardStoreTest, TheOutboxKeepsEachBoardsBestUntilTheServerHasItAndOutlivesTheStore) {
  using Pending = std::vector<std::pair<std::string, std::int64_t>>;
  const auto outbox = [](const LeaderboardStore& store) {
    Pending pending;
    for (const auto& report : store.Outbox())
      pending.emplace_back(report.leaderboardId, report.score);
    return pending;
  };
  {
    LeaderboardStore store(File(), problems_);
    // The lower 12 arrives between 30 and 45, so keeping the latest or the first score would not
    // give the expected 45.
    for (const std::int64_t score : {30, 12, 45}) ASSERT_TRUE(store.Queue("main", score));
    ASSERT_TRUE(store.Queue("other", 7));
    EXPECT_EQ(outbox(store), (Pending{{"main", 45}, {"other", 7}})) << "one report per board";
    store.Delivered("main", 30);  // an answer to an older report covers less than what waits
    EXPECT_EQ(outbox(store), (Pending{{"main", 45}, {"other", 7}}));
  }
  LeaderboardStore reopened(File(), problems_);
  EXPECT_EQ(outbox(reopened), (Pending{{"main", 45}, {"other", 7}}));
  // The answer for 45 covers the waiting 45, so that entry goes, while the other board's report
  // stays queued.
  reopened.Delivered("main", 45);
  EXPECT_EQ(outbox(reopened), (Pending{{"other", 7}}));
  reopened.ClearOutbox();
  EXPECT_TRUE(reopened.Outbox().empty());
  EXPECT_TRUE(reopened.Top("main", 10).empty()) << "the outbox is not the device's board";
  EXPECT_TRUE(problems_.str().empty()) << problems_.str();
}

TEST_F(LeaderboardStoreTest, AFileThatCannotBeOpenedFailsEveryReportInsteadOfTheGame) {
  std::filesystem::create_directory(File());  // a folder where the file should be
  LeaderboardStore store(File(), problems_);
  EXPECT_FALSE(store.Usable());
  EXPECT_FALSE(store.Report("main", 10, 1));
  EXPECT_TRUE(store.Top("main", 10).empty());
  EXPECT_FALSE(store.Queue("main", 10));
  EXPECT_TRUE(store.Outbox().empty());
  // Opening the store logs one line. The failed calls above add none of their own, so a broken
  // file does not flood the log.
  const std::vector<std::string> errors = ErrorLines(*log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be used"), std::string::npos) << errors[0];
  EXPECT_TRUE(Aside().empty()) << "the machine's fault, not the file's";
}

TEST_F(LeaderboardStoreTest, AFileFromTheFirstVersionIsOurs) {
  // Builds a file that holds the scores table alone, without a place for queued reports. It must
  // be accepted as it is and extended, not set aside as foreign.
  testing::ExecSql(
      File(),
      "PRAGMA journal_mode = WAL; CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, "
      "score INTEGER NOT NULL, reported_at INTEGER NOT NULL, PRIMARY KEY (leaderboard, score)) "
      "WITHOUT ROWID; INSERT INTO scores VALUES('main', 30, 100)");
  LeaderboardStore store(File(), problems_);
  EXPECT_EQ(Scores(store.Top("main", 10)), (std::vector<std::int64_t>{30}));
  EXPECT_TRUE(store.Queue("main", 30)) << "the tables it lacks are made";
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

// As from read-only media: the boards show what the file holds, every report fails, and nothing
// is written or made, with no error line (the preferences' line says that nothing is saved).
TEST_F(LeaderboardStoreTest, AFolderThatCannotBeWrittenShowsTheBoardsAndKeepsNoNewScore) {
  // Its name is no part of how SQLite is asked to open it.
  const std::filesystem::path folder = folder_.Path() / "media ?mode=rwc#%41";
  const std::filesystem::path file = folder / LeaderboardStore::kFileName;
  std::filesystem::create_directory(folder);
  { ASSERT_TRUE(LeaderboardStore(file, problems_).Report("main", 30, 100)); }
  // Taken after the writing store has closed and before the folder is locked, so later bytes can
  // be compared with a settled file.
  const std::string stored = ReadBytes(file);
  const std::filesystem::path missing = folder / "never-made.sqlite";
  {
    // The restriction lasts to the end of this block. The checks of the log, the bytes and the
    // folder listing run after it is lifted.
    const testing::UnwritableFolder unwritable(folder);
    if (!unwritable.Problem().empty()) GTEST_SKIP() << unwritable.Problem();
    LeaderboardStore store(file, problems_);
    EXPECT_EQ(Scores(store.Top("main", 10)), (std::vector<std::int64_t>{30}));
    EXPECT_FALSE(store.Report("main", 45, 101));
    EXPECT_FALSE(store.Queue("main", 45));
    EXPECT_EQ(Scores(store.Top("main", 10)), (std::vector<std::int64_t>{30}));

    // With no file to read and no way to create one, the store is unusable but still answers with
    // an empty board.
    LeaderboardStore none(missing, problems_);
    EXPECT_FALSE(none.Usable());
    EXPECT_TRUE(none.Top("main", 10).empty());
  }
  EXPECT_TRUE(ErrorLines(*log_).empty());
  EXPECT_EQ(ReadBytes(file), stored);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The listing holds the database alone: no log companions were left and the missing file was not
  // created.
  EXPECT_EQ(names, (std::vector<std::string>{LeaderboardStore::kFileName}));
}

// A file that SQLite refuses, or that holds anything we did not make, is kept whole under a new
// name and the board starts empty; nothing stored in it runs inside our writes.
struct NotOursCase {
  // One foreign file. Exactly one of sql and bytes is set, and reason is the text the error line
  // must contain.
  const char* name;
  const char* sql;    // made with this, or
  const char* bytes;  // written as these
  const char* reason;
};
// GoogleTest finds this function by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const NotOursCase& test, std::ostream* out) { *out << test.name; }

constexpr const char* kScores =
    "CREATE TABLE scores(leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER "
    "NOT NULL, PRIMARY KEY (leaderboard, score)) WITHOUT ROWID;";

// The trigger's recursive query has no end condition, so a store that let it fire would hang in
// its first Report. The view and the added column leave a database SQLite can read, yet its schema
// differs from ours and it is refused too.
const NotOursCase kNotOurs[] = {
    {"Text", nullptr, "player=ana\nbest=12\n", "file is not a database"},
    {"TriggerThatNeverEnds",
     "PRAGMA journal_mode = WAL; CREATE TRIGGER t AFTER INSERT ON scores BEGIN INSERT OR "
     "IGNORE INTO scores WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
     "SELECT 'spin', x, 0 FROM c; END;",
     nullptr, "trigger t"},
    {"View", "CREATE VIEW best AS SELECT max(score) FROM scores;", nullptr, "view best"},
    {"ScoresOfAnotherShape", "ALTER TABLE scores ADD COLUMN note TEXT;", nullptr, "table scores"},
};

class NotOursTest : public LeaderboardStoreTest,
                    public ::testing::WithParamInterface<NotOursCase> {};

TEST_P(NotOursTest, IsKeptAsideWithOneErrorLineAndTheBoardStartsEmpty) {
  if (GetParam().sql != nullptr) {
    // The row goes in before the case's own SQL runs, so the endless trigger does not exist yet
    // and cannot fire on this insert.
    testing::ExecSql(File(), std::string(kScores) + "INSERT INTO scores VALUES('main', 30, 100);" +
                                 GetParam().sql);
  } else {
    std::ofstream(File(), std::ios::binary) << GetParam().bytes;
  }
  const std::string original = ReadBytes(File());
  {
    LeaderboardStore store(File(), problems_);
    ASSERT_TRUE(store.Report("main", 12, 200));
    // The stored 30 must not show up: the new board holds just the 12 reported here.
    EXPECT_EQ(Scores(store.Top("main", 10)), (std::vector<std::int64_t>{12}));
  }
  const std::vector<std::string> errors = ErrorLines(*log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("is not a usable database"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];
  if (GetParam().sql == nullptr) {
    EXPECT_EQ(ReadBytes(aside[0]), original);
  }

  EXPECT_EQ(Scores(LeaderboardStore(File(), problems_).Top("main", 10)),
            (std::vector<std::int64_t>{12}));
  // Still the one line from the first opening, so the replacement file was accepted without
  // complaint.
  EXPECT_EQ(ErrorLines(*log_).size(), 1u) << "the new file is ours";
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, NotOursTest, ::testing::ValuesIn(kNotOurs),
                         [](const auto& test) { return std::string(test.param.name); });

// A child reports scores in a loop and tells each confirmed one; killed at some moment, every
// confirmed report is in the file.
TEST_F(LeaderboardStoreTest, AConfirmedReportSurvivesTheProcessBeingKilled) {
  for (int round = 0; round < 5; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Each process closes the pipe end it does not use. With the write end closed in the parent,
      // a child that dies early makes read return 0 instead of blocking.
      close(pipeEnds[0]);
      std::ostringstream ignored;
      LeaderboardStore store(File(), ignored);
      // Each round starts a million higher, at 1, 1000001, 2000001 and so on, so the best score in
      // the file belongs to the current round and not to an earlier one.
      for (std::int64_t score = round * 1'000'000 + 1;; ++score) {
        // The score is sent only after Report has returned true, and that order is what makes it
        // confirmed. _exit ends the child without running the test program's own exit handlers.
        if (!store.Report("main", score, score)) _exit(1);
        if (write(pipeEnds[1], &score, sizeof score) != sizeof score) _exit(1);
      }
    }
    close(pipeEnds[1]);
    std::int64_t confirmed = 0;
    // Later rounds read more before the kill: 200, 350, 500, 650 and 800 scores.
    for (int reads = 0; reads < 200 + 150 * round; ++reads) {
      ASSERT_EQ(read(pipeEnds[0], &confirmed, sizeof confirmed),
                static_cast<ssize_t>(sizeof confirmed));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

    const LeaderboardStore reopened(File(), problems_);
    ASSERT_FALSE(reopened.Top("main", 1).empty());
    // The child may have stored more scores than were read from the pipe, so the best may exceed
    // the last confirmed one but must not be below it.
    EXPECT_GE(reopened.Top("main", 1)[0].score, confirmed) << "round " << round;
  }
}

}  // namespace
}  // namespace rollway
