/*
 * Exercises the SQLite preferences store on real files: saves, locks, a full disk, checkpoints,
 * damaged and foreign files, files it may not write, and a saver killed midway. The fixture gives
 * each test a folder, a database path and a captured log, where a problem should leave a single
 * error line. A separate connection and byte-level helpers prepare or inspect the file from
 * outside the store. Parameterised cases feed different files to a shared test body, and child
 * processes play the unprivileged user and the killed saver.
 */
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/storage/SqlitePreferences.h"
#include "platform/Log.h"
#include "support/SmallDisk.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so the child inherits
// the environment.
extern char** environ;

namespace rollway {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// The user and group that RunAsPlayer switches to. Tests run as root give the files to this id
// first.
constexpr uid_t kNobody = 65534;

// Owns a new folder and deletes it with its contents at the end. Copying is disabled because two
// owners would both delete it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "rollway-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the real path
    // is known only after the call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // The overload with an error code keeps a failed clean-up from throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Appends to the file name itself, so prefs.db becomes prefs.db-wal. The / operator would make a
// child path instead.
fs::path WithSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

// A connection of our own, to look at or prepare the file from outside the store.
class RawDb {
 public:
  explicit RawDb(const fs::path& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
  }
  // Closing the last connection to a database in WAL mode normally copies the log into the main
  // file and deletes it. Tests that need the log to stay turn this off on the connection first.
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "?");
    }
    sqlite3_free(error);
  }
  // Every row's columns joined by '|', or nullopt when SQLite refuses.
  std::optional<std::vector<std::string>> Query(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // Returns nullopt without a test failure, because some callers query copies that may be torn
    // and simply try again.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return {};
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string row;
      for (int column = 0; column < sqlite3_column_count(stmt); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        if (column > 0) row += '|';
        row += text != nullptr ? text : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    // Checked after finalizing, so a query that breaks off midway gives nullopt and not the rows
    // read so far.
    if (rc != SQLITE_DONE) return {};
    return rows;
  }
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

std::vector<std::string> ErrorLines(const MemoryLogSink& sink) {
  std::vector<std::string> errors;
  for (const auto& line : sink.Lines()) {
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  }
  return errors;
}

// Kept-aside databases in the folder (their -wal/-shm companions not counted).
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.find(".unusable-") != std::string::npos && !companion) found.push_back(entry.path());
  }
  return found;
}

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  // Declaration order matters: file_ is built from dir_ and scopedLog_ from log_. Destruction runs
  // the other way, so the folder goes last.
  TempDir dir_;
  fs::path file_ = dir_.path() / "prefs.db";
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
  ScopedLogSink scopedLog_{log_};
};

TEST_F(SqlitePreferencesTest, SavedValuesComeBackAfterReopen) {
  // Covers both ends of the 32-bit range and a zero, which must count as present and not as a
  // missing key.
  const Values saved = {{"stars", 12}, {"best", INT32_MAX}, {"lowest", INT32_MIN}, {"zero", 0}};
  {
    SqlitePreferences prefs(file_);
    EXPECT_TRUE(prefs.Snapshot().empty());
    for (const auto& [key, value] : saved) prefs.SetInt(key, value);
    prefs.Save();
  }
  SqlitePreferences prefs(file_);
  EXPECT_EQ(prefs.Snapshot(), saved);
  EXPECT_EQ(prefs.GetInt("best", 7), INT32_MAX);
  EXPECT_TRUE(prefs.HasKey("zero"));
  EXPECT_FALSE(prefs.HasKey("absent"));
  EXPECT_EQ(prefs.GetInt("absent", 42), 42);
  EXPECT_EQ(prefs.GetInt("absent", -3), -3);
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

TEST_F(SqlitePreferencesTest, OnlySavedValuesPersist) {
  {
    SqlitePreferences prefs(file_);
    prefs.SetInt("stars", 1);
    prefs.Save();
    // From here the changes live in memory alone. Neither the checkpoint nor closing the store may
    // write them, so the reopened store shows 1 and no coins.
    prefs.SetInt("stars", 2);
    prefs.SetInt("coins", 3);
    EXPECT_EQ(prefs.GetInt("stars", 0), 2);  // reads see memory
    EXPECT_TRUE(prefs.HasKey("coins"));
    prefs.Checkpoint();  // a checkpoint is not a save
  }
  SqlitePreferences prefs(file_);
  EXPECT_EQ(prefs.Snapshot(), (Values{{"stars", 1}}));
}

TEST_F(SqlitePreferencesTest, KeysAreStoredAsPlainText) {
  // Each key would break or change a statement built by pasting text, or stresses empty, wildcard
  // or non-ASCII handling. The index serves as the value, so two keys that were mixed up would
  // show.
  const std::vector<std::string> keys = {
      "",          "it's", "say \"hi\"", "x'); DROP TABLE preferences; --", "\" OR 1=1 --",
      "50% _off_", "ключ",
  };
  {
    SqlitePreferences prefs(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) prefs.SetInt(keys[i], static_cast<int>(i));
    prefs.Save();
  }
  {
    SqlitePreferences prefs(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(prefs.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    }
    EXPECT_EQ(prefs.Snapshot().size(), keys.size());
  }
  RawDb raw(file_);
  // One schema entry shows that no key ran as SQL. It also means there is no automatic index,
  // which an ordinary rowid table with a text primary key would add.
  EXPECT_EQ(raw.Query("SELECT name FROM sqlite_schema"), (std::vector<std::string>{"preferences"}));
  EXPECT_EQ(raw.Query("SELECT count(*) FROM preferences WHERE key = 'x''); DROP TABLE "
                      "preferences; --'"),
            (std::vector<std::string>{"1"}));
}

// The background thread's work, which nothing waits for, seen from outside.
bool Eventually(const std::function<bool()>& done) {
  // The limit is generous because it is reached only on failure. The condition may run many times,
  // so it must tolerate repetition, and some callers save a new value on each try.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST_F(SqlitePreferencesTest, FailedCommitKeepsTheValuesPendingUntilASaveWorks) {
  SqlitePreferences prefs(file_);
  prefs.SetInt("stars", 1);
  ASSERT_TRUE(prefs.Save());
  {
    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");  // another program holds the write lock
    prefs.SetInt("stars", 2);
    // Both saves meet the other connection's lock. The newer 3 replaces the 2 in memory, so the
    // later retry writes 3 and the 2 never reaches the file.
    EXPECT_FALSE(prefs.Save());
    prefs.SetInt("stars", 3);
    EXPECT_FALSE(prefs.Save());
    EXPECT_FALSE(prefs.CanSave());
    EXPECT_EQ(prefs.GetInt("stars", 0), 3);
    other.Exec("ROLLBACK");
  }
  const std::vector<std::string> errors = ErrorLines(*log_);
  // Two failed saves in a row share one line, so a long failure does not fill the log.
  ASSERT_EQ(errors.size(), 1u) << "one line for the whole failure";
  EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("database is locked"), std::string::npos) << errors[0];

  // The pause retries what a failed Save left pending.
  prefs.Checkpoint();
  EXPECT_TRUE(prefs.CanSave());
  RawDb raw(file_);
  EXPECT_EQ(raw.Query("SELECT value FROM preferences WHERE key = 'stars'"),
            (std::vector<std::string>{"3"}));
}

std::size_t CannotSaveLines(const MemoryLogSink& sink) {
  std::size_t count = 0;
  for (const std::string& line : ErrorLines(sink)) {
    count += line.find("cannot save") != std::string::npos ? 1 : 0;
  }
  return count;
}

TEST_F(SqlitePreferencesTest, AFullDiskIsToldOnceForAsLongAsItStaysFull) {
  const fs::path mount = dir_.path() / "disk";
  testing::SmallDisk disk(mount, "256k");
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  SqlitePreferences prefs(mount / "prefs.db");
  int stars = 0;
  // Saves a new value each time, so there is something to write, and stops at the first failure.
  // Returning false after 2000 tries keeps a disk that never fills from looping forever.
  const auto saveUntilItFails = [&] {
    for (int tries = 0; tries < 2000; ++tries) {
      prefs.SetInt("stars", ++stars);
      if (!prefs.Save()) return true;
    }
    return false;
  };
  prefs.SetInt("stars", stars);
  // Saves once while there is room, so the database and its log exist before the disk is filled.
  ASSERT_TRUE(prefs.Save());
  disk.Fill();
  ASSERT_TRUE(saveUntilItFails());
  // Each pause rewinds the log, and saves fit again for a while in the room it already has.
  for (int pause = 0; pause < 3; ++pause) {
    prefs.Checkpoint();
    // The log is rewound in the background, so a save may still fail for a moment. Each try
    // carries a new value.
    ASSERT_TRUE(Eventually([&] {
      prefs.SetInt("stars", ++stars);
      return prefs.Save();
    })) << "pause "
        << pause;
    ASSERT_TRUE(saveUntilItFails()) << "pause " << pause;
  }
  // The disk was hit four times, once before the pauses and once after each of the three, yet one
  // line was logged because it stayed full throughout.
  EXPECT_EQ(CannotSaveLines(*log_), 1u);

  // Room again, and the log grows past where it stopped: the next failure is a new one.
  disk.Free();
  for (int save = 0; save < 50; ++save) {
    prefs.SetInt("stars", ++stars);
    ASSERT_TRUE(prefs.Save()) << save;
  }
  disk.Fill();
  ASSERT_TRUE(saveUntilItFails());
  EXPECT_EQ(CannotSaveLines(*log_), 2u);
  disk.Free();
}

// What a power loss would leave if the log were lost: the main file alone.
Values InMainFileAlone(const fs::path& database, const fs::path& copy) {
  fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
  // A log left beside the copy by an earlier call would be replayed into it and would hide what
  // the main file lacks.
  fs::remove(WithSuffix(copy, "-wal"));
  Values values;
  {
    RawDb raw(copy);
    // With this set, closing the connection leaves the copy's log file in place, which is why it
    // is removed before the next copy is opened.
    sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // If the copy was torn or has no table yet, the result is an empty map, and a caller that
    // polls takes it as not finished.
    for (const std::string& row :
         raw.Query("SELECT key, value FROM preferences").value_or(std::vector<std::string>{})) {
      // Splits at the first bar, so this works for keys without one, such as stars and level.
      values[row.substr(0, row.find('|'))] = std::stoi(row.substr(row.find('|') + 1));
    }
  }
  fs::remove(copy);
  return values;
}

TEST_F(SqlitePreferencesTest, CheckpointLeavesEverythingInTheDatabaseFile) {
  SqlitePreferences prefs(file_);
  prefs.SetInt("stars", 5);
  prefs.SetInt("level", 2);
  prefs.Save();
  prefs.Checkpoint();
  const fs::path copy = dir_.path() / "copy.db";
  // Checkpoint hands the copying to a background thread, so the main file is polled and not
  // checked once.
  EXPECT_TRUE(Eventually([&] {
    return InMainFileAlone(file_, copy) == Values{{"level", 2}, {"stars", 5}};
  }));
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

TEST_F(SqlitePreferencesTest, CheckpointCompletesOnceAnotherProgramStopsReading) {
  SqlitePreferences prefs(file_);
  const fs::path copy = dir_.path() / "copy.db";
  auto reader = std::make_unique<RawDb>(file_);
  // A plain BEGIN takes no snapshot by itself. The first read does, which is why the query below
  // must come before the save.
  reader->Exec("BEGIN");
  ASSERT_TRUE(reader->Query("SELECT count(*) FROM preferences"));  // a snapshot before the save
  prefs.SetInt("stars", 8);
  ASSERT_TRUE(prefs.Save());
  prefs.Checkpoint();  // cannot copy past the reader's snapshot yet, and does not wait for it
  // Waits two retry intervals, so the empty result below shows a checkpoint held back by the
  // reader and not one that has yet to start.
  std::this_thread::sleep_for(2 * SqlitePreferences::kCheckpointRetry);
  EXPECT_EQ(InMainFileAlone(file_, copy), Values{});
  // Closing the connection ends its read transaction, after which the next retry can copy the
  // whole log.
  reader.reset();
  EXPECT_TRUE(Eventually([&] {
    return InMainFileAlone(file_, copy) == Values{{"stars", 8}};
  })) << "the checkpoint is tried again";
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

// The log's header: its salts change whenever it is rewound, and a rewind costs the writer an
// fsync.
std::string LogHeader(const fs::path& database) {
  std::ifstream log(WithSuffix(database, "-wal"), std::ios::binary);
  // The WAL header is 32 bytes long. If the file is shorter, the remaining bytes stay zero.
  std::string header(32, '\0');
  log.read(header.data(), 32);
  return header;
}

// Bytes 16 to 23 of the WAL header hold the two four-byte salts.
std::string LogSalts(const fs::path& database) { return LogHeader(database).substr(16, 8); }

// Frames in the log; it is never truncated while the store is open, only rewound.
std::uintmax_t LogFrames(const fs::path& database) {
  const std::string header = LogHeader(database);
  std::uintmax_t pageSize = 0;
  // The page size is stored with its highest byte first in bytes 8 to 11, so 00 00 10 00 becomes
  // 4096.
  for (int i = 8; i < 12; ++i) pageSize = pageSize << 8 | static_cast<unsigned char>(header[i]);
  // A frame is a 24-byte header followed by one page. With 4096-byte pages, a log of 12392 bytes
  // holds (12392 - 32) / 4120 = 3 frames.
  return (fs::file_size(WithSuffix(database, "-wal")) - 32) / (pageSize + 24);
}

// The "stars" value in a copy of the main file alone; nullopt while the copy is torn.
std::optional<std::string> StarsInMainFile(const fs::path& database, const fs::path& copy) {
  fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
  std::optional<std::vector<std::string>> rows;
  {
    RawDb raw(copy);
    rows = raw.Query("SELECT value FROM preferences WHERE key = 'stars'");
  }
  fs::remove(copy);
  // A refused query or a missing row both mean that the value is not there yet, so the caller
  // polls again.
  if (!rows || rows->size() != 1) return {};
  return rows->front();
}

TEST_F(SqlitePreferencesTest, BackgroundCheckpointsNeverLetASaveRewindTheLog) {
  SqlitePreferences prefs(file_);
  const fs::path copy = dir_.path() / "copy.db";
  int stars = 0;
  // Log length at the last background checkpoint. The log keeps growing across rounds, so the next
  // threshold is counted from here and not from zero.
  std::uintmax_t checkpointed = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Stop right at the threshold, so that the checkpoint takes in every save and leaves the
    // log entirely copied into the database: the state in which a writer rewinds it.
    while (LogFrames(file_) < checkpointed + SqlitePreferences::kBackgroundCheckpointFrames) {
      prefs.SetInt("stars", ++stars);
      prefs.Save();
    }
    checkpointed = LogFrames(file_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The newest value appearing in the main file shows that the checkpoint took in the last save
    // as well.
    while (StarsInMainFile(file_, copy) != std::to_string(stars)) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no background checkpoint";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The copy lands before the checkpoint's final sync and bookkeeping.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string salts = LogSalts(file_);
    prefs.SetInt("stars", ++stars);
    prefs.Save();
    // SQLite starts the log over on the next write once it is fully copied, which would change the
    // salts. Unchanged salts show that this save was appended instead.
    EXPECT_EQ(LogSalts(file_), salts);
  }
  const std::string salts = LogSalts(file_);
  prefs.Checkpoint();
  EXPECT_TRUE(Eventually([&] { return LogSalts(file_) != salts; }))
      << "Checkpoint() is where the log rewinds";
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

TEST_F(SqlitePreferencesTest, SavesRacingTheRewindAfterACheckpointNeverFail) {
  // The rewind after a durable checkpoint holds the write lock for a moment; a Save that meets
  // it, even just as it ends, must wait for it rather than report the store as locked.
  SqlitePreferences prefs(file_);
  int stars = 0;
  // The collision depends on timing, so 300 checkpoints are each followed at once by 20 saves,
  // 6000 in all, to meet the short lock at different points.
  for (int round = 0; round < 300; ++round) {
    prefs.Checkpoint();
    for (int save = 0; save < 20; ++save) {
      prefs.SetInt("stars", ++stars);
      ASSERT_TRUE(prefs.Save()) << "round " << round << ", save " << save;
    }
  }
  EXPECT_TRUE(prefs.CanSave());
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

// A file the store cannot use must be kept whole under a new name, never lost.
struct UnusableCase {
  // A named recipe that leaves a file the store cannot use at the given path.
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const UnusableCase& test, std::ostream* out) { *out << test.name; }

// Writes three rows, each with the value 40, which the later tests count on. The store is closed
// on return, so callers can work on the file's bytes.
void MakeStore(const fs::path& file) {
  SqlitePreferences prefs(file);
  for (const char* key : {"stars", "coins", "level"}) prefs.SetInt(key, 40);
  prefs.Save();
}

// From the database header. The store's file has two pages: the schema and the table.
std::size_t PageSize(const std::string& bytes) {
  // The page size sits in bytes 16 and 17, highest byte first: 0x10 0x00 is 4096. The largest
  // size, 65536, does not fit in two bytes, so the format stores it as 1.
  const std::size_t size =
      static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
  return size == 1 ? 65536 : size;
}

void MakeStoreWithFlippedByte(const fs::path& file, std::size_t offset) {
  MakeStore(file);
  std::string bytes = ReadBytes(file);
  // Inverting the whole byte changes it whatever it held, so the damage does not depend on the
  // stored value.
  bytes[offset] = static_cast<char>(~bytes[offset]);
  WriteBytes(file, bytes);
}

void MakeTruncated(const fs::path& file, std::optional<std::uintmax_t> size) {
  MakeStore(file);
  // Without a size the file is cut after its first page, so the schema stays but the table it
  // describes is gone.
  fs::resize_file(file, size.value_or(PageSize(ReadBytes(file))));
}

void MakeDatabase(const fs::path& file, const std::string& sql) {
  RawDb raw(file);
  raw.Exec(sql);
}

const UnusableCase kUnusable[] = {
    {"TruncatedToOnePage", [](const fs::path& f) { MakeTruncated(f, std::nullopt); }},
    {"TruncatedInsideTheHeader", [](const fs::path& f) { MakeTruncated(f, 60); }},
    {"DamagedPage",
     [](const fs::path& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       const std::size_t page = PageSize(bytes);
       // Replaces the second page, from offset page up to 2 * page, and leaves the header and
       // schema as they were.
       bytes.replace(page, page, std::string(page, '\xA5'));
       WriteBytes(f, bytes);
     }},
    {"Zeroed", [](const fs::path& f) { WriteBytes(f, std::string(8192, '\0')); }},
    // SQLite calls it "unsupported file format", with the code of a generic error.
    {"SchemaFormatByteFlipped", [](const fs::path& f) { MakeStoreWithFlippedByte(f, 47); }},
    {"Text", [](const fs::path& f) { WriteBytes(f, "player=ana\nstars=12\n"); }},
    {"Png",
     [](const fs::path& f) {
       // The length of 16 is given because the text contains zero bytes, at which a plain C string
       // would end.
       WriteBytes(f, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + std::string(4000, 'p'));
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& f) {
       MakeDatabase(f,
                    "CREATE TABLE scores(name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES('ana', 12)");
     }},
    {"OtherProgramsDatabaseWithItsLog",
     [](const fs::path& f) {
       RawDb raw(f);
       // Keeps the rows in the -wal file when the connection closes, so the case has two files
       // that must move together.
       sqlite3_db_config(raw.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
       raw.Exec(
           "PRAGMA journal_mode = WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
           "INSERT INTO scores VALUES('ana', 12)");
     }},
    {"OurTableWithOtherColumns",
     [](const fs::path& f) {
       // The table has our name but other columns, so a check of the name alone would wrongly
       // accept it.
       MakeDatabase(f,
                    "CREATE TABLE preferences(key TEXT PRIMARY KEY, value TEXT, note TEXT);"
                    "INSERT INTO preferences VALUES('stars', 'many', '')");
     }},
};

class UnusableFileTest : public SqlitePreferencesTest,
                         public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
  GetParam().make(file_);
  const std::string original = ReadBytes(file_);
  const bool hadLog = fs::exists(WithSuffix(file_, "-wal"));
  // The log is read before the store opens, since opening may move, change or remove it.
  const std::string originalLog = hadLog ? ReadBytes(WithSuffix(file_, "-wal")) : "";
  ASSERT_FALSE(original.empty());
  // Making the file may have used a store of its own, so its lines are dropped before counting.
  log_->Clear();
  {
    SqlitePreferences prefs(file_);
    EXPECT_TRUE(prefs.Snapshot().empty());
    prefs.SetInt("stars", 3);
    prefs.Save();
  }

  const std::vector<fs::path> aside = AsideFiles(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].parent_path(), file_.parent_path());
  EXPECT_EQ(ReadBytes(aside[0]), original);
  if (hadLog) {
    // SQLite finds a log by the database's name plus -wal, so the log must be renamed to match or
    // its rows would be lost to the kept file.
    EXPECT_EQ(ReadBytes(WithSuffix(aside[0], "-wal")), originalLog);
  }

  const std::vector<std::string> errors = ErrorLines(*log_);
  ASSERT_EQ(errors.size(), 1u);
  // A line break inside the message would split one report into several lines of the log.
  EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("carried 0 rows over into a new file and lost 0"), std::string::npos)
      << errors[0];
  for (const fs::path& named : {file_, aside[0]}) {
    std::string quoted(1, '"');
    quoted += named.string();
    quoted += '"';
    EXPECT_NE(errors[0].find(quoted), std::string::npos) << errors[0];
  }

  // The second opening finds a sound file: no further error line and no second kept file.
  SqlitePreferences reopened(file_);
  EXPECT_EQ(reopened.Snapshot(), (Values{{"stars", 3}}));
  EXPECT_EQ(ErrorLines(*log_).size(), 1u);
  EXPECT_EQ(AsideFiles(dir_.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& test) { return std::string(test.param.name); });

// Damage that fails SQLite's integrity check but leaves the rows readable: the file is set aside
// all the same, with every row that passes its checksum carried over first.
struct CarriedCase {
  const char* name;
  std::function<void(const fs::path&)> spoil;
};
void PrintTo(const CarriedCase& test, std::ostream* out) { *out << test.name; }

// The first page of the freelist, made by a table dropped from the store.
void FlipInFreelistPage(const fs::path& file) {
  {
    RawDb raw(file);
    // Dropping the table releases its page to the freelist, which a newly made store does not
    // have.
    raw.Exec("CREATE TABLE scratch(x); INSERT INTO scratch VALUES(1); DROP TABLE scratch");
    // Moves the changes out of the log into the main file, so that the byte edited below is the
    // current one.
    raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::string bytes = ReadBytes(file);
  std::size_t trunk = 0;
  // Bytes 32 to 35 of the database header name the first freelist page, highest byte first. Pages
  // count from 1, so with 4096-byte pages, page 3 begins at offset 8192.
  for (int i = 32; i < 36; ++i) trunk = trunk << 8 | static_cast<unsigned char>(bytes[i]);
  ASSERT_GT(trunk, 0u) << "no freelist";
  bytes[(trunk - 1) * PageSize(bytes) + 3] ^= 0x10;  // its count of leaf pages
  WriteBytes(file, bytes);
}

// Flips a single bit and keeps the rest of the file. Header numbers are stored highest byte first,
// so at offset 36 this turns a freelist count of 0 into 67108864, while the table's rows stay
// untouched.
void FlipHeaderBit(const fs::path& file, std::size_t offset) {
  std::string bytes = ReadBytes(file);
  bytes[offset] ^= 0x04;
  WriteBytes(file, bytes);
}

const CarriedCase kCarried[] = {
    {"FreelistCount", [](const fs::path& f) { FlipHeaderBit(f, 36); }},
    {"LargestRootPage", [](const fs::path& f) { FlipHeaderBit(f, 52); }},
    {"IncrementalVacuum", [](const fs::path& f) { FlipHeaderBit(f, 67); }},
    {"FreelistPage", FlipInFreelistPage},
};

class CarriedFileTest : public SqlitePreferencesTest,
                        public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedFileTest, KeepsEveryRowThatPassesAndSetsTheFileAside) {
  MakeStore(file_);
  {
    // One row damaged under its checksum: the one row lost.
    RawDb raw(file_);
    // Changes the value but not its checksum, so level fails its check while coins and stars pass:
    // two rows carried over, one lost.
    raw.Exec("UPDATE preferences SET value = 41 WHERE key = 'level'");
    // Empties the log into the main file, since the next step edits that file's bytes directly.
    raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  GetParam().spoil(file_);
  const std::string original = ReadBytes(file_);
  log_->Clear();
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"coins", 40}, {"stars", 40}}));

  const std::vector<std::string> errors = ErrorLines(*log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("integrity check"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("carried 2 rows over into a new file and lost 1"), std::string::npos)
      << errors[0];
  const std::vector<fs::path> aside = AsideFiles(dir_.path());
  ASSERT_EQ(aside.size(), 1u);
  // The file set aside still holds the damaged row, so what was not carried over can be looked at
  // later.
  EXPECT_EQ(ReadBytes(aside[0]), original);

  log_->Clear();
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"coins", 40}, {"stars", 40}}));
  EXPECT_TRUE(ErrorLines(*log_).empty()) << "the new file is sound";
  RawDb raw(file_);
  EXPECT_EQ(raw.Query("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

INSTANTIATE_TEST_SUITE_P(Files, CarriedFileTest, ::testing::ValuesIn(kCarried),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SqlitePreferencesTest, FilesKeptAsideInTheSameSecondBothSurvive) {
  WriteBytes(file_, "first");
  // The temporary store sets the text file aside as it opens and closes at the end of this
  // statement, which leaves a new database at the path.
  SqlitePreferences(file_).Save();
  fs::remove(file_);
  WriteBytes(file_, "second");
  SqlitePreferences(file_).Save();

  std::vector<std::string> kept;
  for (const fs::path& aside : AsideFiles(dir_.path())) kept.push_back(ReadBytes(aside));
  // Sorted because the directory may list the two kept files in either order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(ErrorLines(*log_).size(), 2u);
}

struct FreshCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};
void PrintTo(const FreshCase& test, std::ostream* out) { *out << test.name; }

// None of these holds anything worth keeping, so the store must use the path directly, with no
// file set aside and no error line. The last is a real database with a version number but no
// tables.
const FreshCase kFresh[] = {
    {"Missing", [](const fs::path&) {}},
    {"ZeroLength", [](const fs::path& f) { WriteBytes(f, ""); }},
    {"DatabaseWithoutTables",
     [](const fs::path& f) { MakeDatabase(f, "PRAGMA user_version = 3"); }},
};

class FreshFileTest : public SqlitePreferencesTest,
                      public ::testing::WithParamInterface<FreshCase> {};

TEST_P(FreshFileTest, StartsAnEmptyStoreInPlace) {
  GetParam().make(file_);
  {
    SqlitePreferences prefs(file_);
    EXPECT_TRUE(prefs.Snapshot().empty());
    prefs.SetInt("stars", 9);
    prefs.Save();
  }
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"stars", 9}}));
  EXPECT_TRUE(AsideFiles(dir_.path()).empty());
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, FreshFileTest, ::testing::ValuesIn(kFresh),
                         [](const auto& test) { return std::string(test.param.name); });

// Runs `body` in a child process as a player without privileges (nobody, when this process is
// root: root writes to read-only files) and returns what it wrote to its pipe.
std::string RunAsPlayer(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // The child works on a copy of this process's memory. What it logs or changes there is invisible
  // to the parent, so the body must return whatever the test wants to check.
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The groups are dropped before the user, because after setuid the process may no longer
    // change them.
    const bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
                                            setuid(kNobody) == 0);
    const std::string report = dropped ? body() : "cannot drop privileges";
    const bool written =
        write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    // Ends the child here. Returning would let it run on through the parent's test and delete the
    // shared folder.
    _exit(written ? 0 : 1);
  }
  // While the parent held this end open, the read loop below would never see the end of the pipe.
  close(fds[1]);
  std::string report;
  char buffer[4096];
  ssize_t got;
  // Reads to the end before waiting for the child. A child blocked on a full pipe could not exit,
  // and both would wait forever.
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
    report.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The added text makes the caller's comparison fail, so a crashed child cannot pass as a short
  // report.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "\n[the child failed]";
  return report;
}

// A store that can be read but not written: the game sees the stored values, one error line, and
// saves that fail without throwing; the file keeps what it held.
struct UnwritableCase {
  // One way to make a stored file readable but not writable for the player.
  const char* name;
  bool needsRoot;  // to make a file of another user
  std::function<void(const fs::path&)> spoil;
  const char* reason;  // in the error line
};
void PrintTo(const UnwritableCase& test, std::ostream* out) { *out << test.name; }

const UnwritableCase kUnwritable[] = {
    {"ReadOnlyFile", false,
     [](const fs::path& f) {
       fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "Permission denied"},
    {"OtherUsersFile", true,
     [](const fs::path& f) {
       if (chown(f.c_str(), 0, 0) != 0) throw std::runtime_error("chown failed");
     },
     "Permission denied"},
    // The file format's write version: SQLite reads such a file but will not write it.
    {"WriteVersionByteFlipped", false,
     [](const fs::path& f) {
       std::string bytes = ReadBytes(f);
       // A database in WAL mode holds 2 here, which becomes 253. SQLite opens a file with a higher
       // write version than it knows for reading only.
       bytes[18] = static_cast<char>(~bytes[18]);
       WriteBytes(f, bytes);
     },
     "readonly"},
};

class UnwritableFileTest : public SqlitePreferencesTest,
                           public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableFileTest, PlaysOnFromMemoryAndLeavesTheFileAlone) {
  if (GetParam().needsRoot && geteuid() != 0) {
    GTEST_SKIP() << "making a file of another user needs root";
  }
  MakeStore(file_);
  // The player owns the folder; the file is spoilt as root.
  if (geteuid() == 0) {
    // The player must own the folder, so that the file itself is what prevents the save and not
    // its surroundings.
    fs::permissions(dir_.path(), fs::perms::all);
    ASSERT_EQ(chown(dir_.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(file_.c_str(), kNobody, kNobody), 0);
  }
  GetParam().spoil(file_);

  const std::string report = RunAsPlayer([&] {
    std::string seen;
    // Exceptions are turned into report text. One that escaped would end the child and hide which
    // step failed.
    try {
      SqlitePreferences prefs(file_);
      seen += "read " + std::to_string(prefs.GetInt("stars", -1)) + "\n";
      seen += "can save " + std::to_string(prefs.CanSave()) + "\n";
      prefs.SetInt("stars", 41);
      seen += "save " + std::to_string(prefs.Save()) + "\n";
      prefs.Checkpoint();  // the retry at a pause
      seen += "in memory " + std::to_string(prefs.GetInt("stars", -1)) + "\n";
    } catch (const std::exception& error) {
      seen += std::string("threw ") + error.what() + "\n";
    }
    // The captured log lives in the child's memory, so its error lines have to travel back in the
    // report.
    for (const std::string& error : ErrorLines(*log_)) seen += "error " + error + "\n";
    return seen;
  });

  // Compares what comes before the first error line. The save of 41 fails and reports 0, yet
  // reading gives 41, because the new value stays in memory.
  EXPECT_EQ(report.substr(0, report.find("error ")), "read 40\ncan save 0\nsave 0\nin memory 41\n");
  const std::size_t first = report.find("error ");
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_EQ(report.find("error ", first + 1), std::string::npos) << "one error line: " << report;
  EXPECT_NE(report.find(file_.string(), first), std::string::npos) << report;
  EXPECT_NE(report.find(GetParam().reason, first), std::string::npos) << report;

  // Looks at the file from the parent: it still holds 40 and nothing was set aside, since a file
  // that cannot be written is not a damaged one.
  RawDb raw(file_);
  EXPECT_EQ(raw.Query("SELECT value FROM preferences WHERE key = 'stars'"),
            (std::vector<std::string>{"40"}));
  EXPECT_TRUE(AsideFiles(dir_.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, UnwritableFileTest, ::testing::ValuesIn(kUnwritable),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SqlitePreferencesTest, AFileMadeWritableDuringTheRunIsSavedTo) {
  MakeStore(file_);
  if (geteuid() == 0) {
    fs::permissions(dir_.path(), fs::perms::all);
    ASSERT_EQ(chown(dir_.path().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown(file_.c_str(), kNobody, kNobody), 0);
  }
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file_, readable);
  const std::string report = RunAsPlayer([&] {
    SqlitePreferences prefs(file_);
    prefs.SetInt("stars", 41);
    std::string seen = "first " + std::to_string(prefs.Save());
    // The child owns the file and may change its permissions. The next Save has no new SetInt
    // before it, so it succeeds with the 41 left pending by the first.
    fs::permissions(file_, readable | fs::perms::owner_write);
    seen += ", then " + std::to_string(prefs.Save());
    seen += ", " + std::to_string(prefs.CanSave());
    return seen;
  });
  EXPECT_EQ(report, "first 0, then 1, 1");
  RawDb raw(file_);
  EXPECT_EQ(raw.Query("SELECT value FROM preferences WHERE key = 'stars'"),
            (std::vector<std::string>{"41"}));
}

// Damage SQLite cannot see: a row whose key or value changed under its checksum.
struct DamagedRowCase {
  // One change to the stars row, made behind the store's back so that its checksum no longer fits
  // or its type is wrong.
  const char* name;
  const char* tamper;
  const char* key;  // as the error line names it
};
void PrintTo(const DamagedRowCase& test, std::ostream* out) { *out << test.name; }

// In the renamed key, char(226) is stored as the UTF-8 bytes C3 A2, and the error line must show
// them escaped so that it stays plain text. The value 5000000000 lies beyond the 32-bit limit of
// 2147483647.
const DamagedRowCase kDamagedRows[] = {
    {"ValueChanged", "UPDATE preferences SET value = 41 WHERE key = 'stars'", "\"stars\""},
    {"KeyRenamed", "UPDATE preferences SET key = 'st' || char(226) || 'rs' WHERE key = 'stars'",
     "\"st\\xC3\\xA2rs\""},
    {"ChecksumLost", "UPDATE preferences SET checksum = NULL WHERE key = 'stars'", "\"stars\""},
    {"TextValue", "UPDATE preferences SET value = 'many' WHERE key = 'stars'", "\"stars\""},
    {"ValueBeyond32Bits", "UPDATE preferences SET value = 5000000000 WHERE key = 'stars'",
     "\"stars\""},
    {"KeyStoredAsBytes", "UPDATE preferences SET key = CAST('stars' AS BLOB) WHERE key = 'stars'",
     "\"stars\""},
};

class DamagedRowTest : public SqlitePreferencesTest,
                       public ::testing::WithParamInterface<DamagedRowCase> {};

TEST_P(DamagedRowTest, IsDroppedAndTheFileCopiedAside) {
  MakeStore(file_);
  {
    RawDb raw(file_);
    raw.Exec(GetParam().tamper);
  }
  log_->Clear();
  {
    SqlitePreferences prefs(file_);
    EXPECT_EQ(prefs.Snapshot(), (Values{{"coins", 40}, {"level", 40}}));
    // A damaged row does not stop the store from working: the file stays in use, unlike one that
    // is set aside whole.
    EXPECT_TRUE(prefs.CanSave());
  }
  const std::vector<std::string> errors = ErrorLines(*log_);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().key), std::string::npos) << errors[0];

  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      copies.push_back(entry.path());
    }
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];
  RawDb copy(copies[0]);
  // Three rows show that the copy was taken before the bad row was deleted, so it still holds the
  // evidence.
  EXPECT_EQ(copy.Query("SELECT count(*) FROM preferences"), (std::vector<std::string>{"3"}));

  // Deleted from the store itself, so the next launch is clean.
  log_->Clear();
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"coins", 40}, {"level", 40}}));
  EXPECT_TRUE(ErrorLines(*log_).empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedRowTest, ::testing::ValuesIn(kDamagedRows),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SqlitePreferencesTest, FilesFromBeforeChecksumsLoadAndGainThem) {
  // The table has no checksum column. Opening it must accept both rows unchecked, add the column
  // and fill it in.
  MakeDatabase(file_,
               "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
               "WITHOUT ROWID; INSERT INTO preferences VALUES('stars', 12), ('score', -5)");
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"score", -5}, {"stars", 12}}));
  EXPECT_TRUE(ErrorLines(*log_).empty());
  {
    RawDb raw(file_);
    EXPECT_EQ(raw.Query("SELECT count(*) FROM preferences WHERE checksum IS NOT NULL"),
              (std::vector<std::string>{"2"}));
    // Changes a value under its new checksum. Had the first opening not stored one, the 13 would
    // be accepted below.
    raw.Exec("UPDATE preferences SET value = 13 WHERE key = 'stars'");
  }
  EXPECT_EQ(SqlitePreferences(file_).Snapshot(), (Values{{"score", -5}}))
      << "the new checksums guard the old rows";
}

// The save-loop child, with its stdout on a pipe.
class Saver {
 public:
  explicit Saver(const fs::path& database) {
    int fds[2];
    // Close-on-exec shuts both pipe ends in the spawned program. The duplicate made on its
    // standard output remains, so the pipe ends when the program does.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string program = ROLLWAY_PREFS_SAVE_LOOP;
    const std::string path = database.string();
    // posix_spawn wants pointers to non-const characters. The two strings are locals that stay
    // alive for the whole call.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the write end, so that reading reaches an end once the child is gone.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      throw std::runtime_error("posix_spawn failed");
    }
  }
  ~Saver() {
    // Kill sets pid_ back to -1, so a child the test has already killed is not signalled or waited
    // for twice.
    if (pid_ > 0) Kill();
    close(out_);
  }
  Saver(const Saver&) = delete;
  Saver& operator=(const Saver&) = delete;

  // Waits until the child has reported a save; false if it never does.
  bool AwaitFirstSave() {
    while (output_.find('\n') == std::string::npos) {
      pollfd ready{out_, POLLIN, 0};
      // Waits up to ten seconds for output, then takes one read. End of file also gives false, so
      // a child that exits early is noticed at once.
      if (poll(&ready, 1, 10000) <= 0 || !Drain(false)) return false;
    }
    return true;
  }
  // Returns the wait status.
  int Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Bytes written before the kill are still in the pipe. Reading them after the child is gone
    // gives the complete output.
    Drain(true);
    return status;
  }
  // The number on the last complete line, if any.
  std::optional<int> LastReported() const {
    // A line cut off by the kill is ignored. With "41\n42\n4" the last line break is at 5 and the
    // one before at 2, so the number starts at 3 and 42 is returned.
    const std::size_t end = output_.rfind('\n');
    if (end == std::string::npos) return {};
    const std::size_t begin = output_.rfind('\n', end - 1);
    return std::stoi(output_.substr(begin == std::string::npos ? 0 : begin + 1));
  }

 private:
  // With toEnd false, returns true after one successful read. With toEnd true, reads until the
  // pipe closes and returns true only if that end was reached without an error.
  bool Drain(bool toEnd) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(out_, buffer, sizeof buffer)) > 0) {
      output_.append(buffer, static_cast<std::size_t>(got));
      if (!toEnd) return true;
    }
    return got == 0 && toEnd;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

TEST_F(SqlitePreferencesTest, SaverKilledAtAnyMomentLeavesWholeSaves) {
  // A fixed seed repeats the same sequence of choices and delays, though the moment each kill
  // lands still varies with the system.
  std::mt19937 random(20240917);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  std::uniform_int_distribution<int> oneIn(0, 3);
  int floor = 0;  // the keys hold this or, if the save in flight landed, one more
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Saver saver(file_);
      // Mostly kill inside the save loop; every so often while it is still opening the file.
      if (oneIn(random) != 0) {
        ASSERT_TRUE(saver.AwaitFirstSave());
      }
      // Waits between 0 and 20 milliseconds, so that the kills land at different points of a save.
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
      const int status = saver.Kill();
      // Shows that the signal ended the child. One that had stopped by itself would make the round
      // prove nothing.
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited early";
      // There may be no number if the child was killed before its first report, and then the old
      // floor still holds.
      if (const auto reported = saver.LastReported()) {
        ASSERT_GE(*reported, floor);
        floor = *reported;
      }
    }

    SqlitePreferences prefs(file_);
    ASSERT_TRUE(ErrorLines(*log_).empty()) << ErrorLines(*log_).front();
    const Values values = prefs.Snapshot();
    if (!values.empty()) {
      const int value = values.begin()->second;
      // The three keys are saved together, so differing values or a missing key would mean that a
      // save landed in part.
      ASSERT_EQ(values, (Values{{"k0", value}, {"k1", value}, {"k2", value}}));
      // A save can be committed before its number is printed. After a reported 57 the file may
      // hold 57 or 58, but not less.
      ASSERT_TRUE(value == floor || value == floor + 1) << value << " after " << floor;
      floor = value;  // the next child counts on from here
    } else {
      // An empty store is acceptable only while no save has been reported or seen in the file.
      ASSERT_EQ(floor, 0);
    }
    RawDb raw(file_);
    // Checks the file's structure as well, since the right values alone would not reveal damaged
    // pages.
    ASSERT_EQ(raw.Query("PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
  }
  EXPECT_TRUE(AsideFiles(dir_.path()).empty());
  // More than one save per round on average, so that the kills really met children at work.
  EXPECT_GT(floor, 300) << "the children hardly saved";
}

}  // namespace
}  // namespace rollway
