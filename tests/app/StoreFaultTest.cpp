/*
 * Exercises the preference store under two storage faults: a data folder already held by another
 * game, and a disk with no room left. The tests work in a temporary folder, provoke the fault, and
 * compare the game's exit code, log and notices with what a newly opened store reads back from the
 * file. Both disk tests make one good save before the disk is filled and free the disk before
 * their last check. They skip themselves where the small disk cannot be set up.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "core/ImmortalVariables.h"
#include "core/PrefsManager.h"
#include "host/engine/Engine.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "scene/SceneZero.h"
#include "support/FileText.h"
#include "support/SmallDisk.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;

TEST(StoreFaultTest, ASecondGameOnTheSameDataFolderStopsBeforePlay) {
  testing::TempFolder folder;
  const fs::path data = folder.Path() / "data";
  const fs::path summary = folder.Path() / "summary.json";
  std::ostringstream errors;
  {
    const DataFolder first(data);
    ASSERT_EQ(first.Problem(), "");
    const std::vector<std::string> args = {"--data-dir",     data.string(), "--summary",
                                           summary.string(), "--frames",    "3"};
    EXPECT_EQ(RunHeadless(args, errors), 1);
    EXPECT_EQ(errors.str(), "rollway: Another game is already running on the data folder " +
                                data.string() + "\n");
    // Neither a summary nor a store file exists, so the refused run ended before it opened its
    // preferences or played its three frames.
    EXPECT_FALSE(fs::exists(summary));
    EXPECT_FALSE(fs::exists(data / kPreferencesFileName)) << "the store was touched";
  }
  // The lock goes with the game that held it.
  errors.str("");
  const std::vector<std::string> again = {"--data-dir", data.string(), "--frames", "3"};
  EXPECT_EQ(RunHeadless(again, errors), 0) << errors.str();
}

TEST(StoreFaultTest, AFullDiskLosesNothingAndSavesOnceThereIsRoomAgain) {
  testing::TempFolder folder;
  const fs::path data = folder.Path() / "data";
  testing::SmallDisk disk(data, "256k");
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  auto log = std::make_shared<MemoryLogSink>();
  ScopedLogSink logScope(log);
  // This flag is static and may hold a value from an earlier test; false makes the scene start as
  // a fresh launch.
  ImmortalVariables::isLevelRestarted = false;
  const fs::path file = data / kPreferencesFileName;

  int stars = 1;
  {
    // The engine ends with this block, so the checks after it read the file and not what this
    // engine kept in memory.
    Engine engine(std::make_unique<SqlitePreferences>(file),
                  std::make_unique<LocalServices>(std::nullopt, LocalServiceOptions{}), 1);
    engine.LoadScene(BuildSceneZero);
    const auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) engine.RunFrame(1.0f / 60.0f);
    };
    frames(2);
    PrefsManager& prefs = *engine.GetScene().FindComponent<PrefsManager>();
    const Text& toast = *engine.GetScene().Find("Toast")->GetComponent<Text>();
    // The saves' own lines; the background checkpoint may add its own when it meets the full
    // disk, depending on when it runs.
    const auto saveErrors = [&] {
      std::vector<std::string> found;
      for (const auto& line : log->Lines()) {
        if (line.level == LogLevel::Error && line.text.find("cannot save") != std::string::npos) {
          found.push_back(line.text);
        }
      }
      return found;
    };
    // Puts stars = 1 in the file while there is room. Should the first save on the full disk
    // already fail, stars is 2 and lastSaved is 1, which is this save.
    prefs.Save("stars", stars);

    disk.Fill();
    log->Clear();
    // The log's last page may still have room for a few saves.
    while (engine.GetPreferences().CanSave() && stars < 500) prefs.Save("stars", ++stars);
    // The loop also gives up at 500, so a disk that never fills ends in a failure here and not in
    // an endless loop.
    ASSERT_FALSE(engine.GetPreferences().CanSave()) << "the disk never filled";
    // The loop stops on the save that failed. If that was stars = 6, then 6 is in memory only and
    // 5 is the last value in the file.
    const int lastSaved = stars - 1;
    const auto texts = log->Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         "Preferences saved. stars = " + std::to_string(stars)),
              0)
        << "a save that did not reach the file is not reported as saved";
    prefs.Save("stars", ++stars);
    prefs.Save("score", 99);
    frames(2);
    EXPECT_EQ(toast.text, Engine::kCannotSaveNotice);
    const std::vector<std::string> errors = saveErrors();
    // Three saves have failed by now, the loop's last one and the two after it, yet the log may
    // hold a single error line.
    ASSERT_EQ(errors.size(), 1u) << "one line for the whole failure";
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("full"), std::string::npos) << errors[0];
    EXPECT_EQ(engine.GetPreferences().GetInt("stars", 0), stars) << "kept in memory";
    {
      // What a kill now would leave: every save made before the disk filled.
      const fs::path copy = folder.Path() / "copy.sqlite";
      // The copy goes outside the small disk, which has no room for it. SQLite keeps recent
      // commits in the "-wal" file beside the database, so both are copied, and under matching
      // names, or the latest saves would be missing from the copy.
      fs::copy_file(file, copy);
      fs::copy_file(fs::path(file) += "-wal", fs::path(copy) += "-wal");
      EXPECT_EQ(SqlitePreferences(copy).GetInt("stars", 0), lastSaved);
    }

    disk.Free();
    log->Clear();
    prefs.Save("stars", ++stars);
    // Comparing the whole log also shows that no error line came with the save that succeeded.
    EXPECT_EQ(log->Texts(),
              std::vector<std::string>{"Preferences saved. stars = " + std::to_string(stars)});
    EXPECT_TRUE(engine.GetPreferences().CanSave());
  }
  const auto held = SqlitePreferences(file).Snapshot();
  EXPECT_EQ(held.at("stars"), stars);
  // After the disk was freed the test saved stars alone, so score can have reached the file only
  // by being carried along with it.
  EXPECT_EQ(held.at("score"), 99) << "the failed save was kept and made later";
  EXPECT_EQ(held.at("volume"), 1);
}

TEST(StoreFaultTest, AFullDiskAtLaunchPlaysOnWhatTheStoreHolds) {
  testing::TempFolder folder;
  const fs::path data = folder.Path() / "data";
  testing::SmallDisk disk(data, "256k");
  if (!disk.Problem().empty()) GTEST_SKIP() << disk.Problem();
  {
    SqlitePreferences earlier(data / kPreferencesFileName);
    earlier.SetInt("stars", 7);
    earlier.Save();
  }
  disk.Fill();
  // The log and the summary lie outside the small disk, so the run can still write them while the
  // store cannot save.
  const fs::path log = folder.Path() / "log.txt";
  const fs::path summary = folder.Path() / "summary.json";
  const std::vector<std::string> args = {"--data-dir", data.string(),    "--log",    log.string(),
                                         "--summary",  summary.string(), "--frames", "3"};
  std::ostringstream errors;
  ASSERT_EQ(RunHeadless(args, errors), 0) << errors.str();
  const std::string text = testing::ReadFile(log);
  EXPECT_NE(text.find("Preferences loaded. stars = 7\n"), std::string::npos) << text;
  const std::size_t error = text.find("[error] Preferences: cannot save to \"" +
                                      (data / kPreferencesFileName).string() + "\"");
  EXPECT_NE(error, std::string::npos) << text;
  // The search resumes one character past the first match, so a second error line from the
  // preferences would be found.
  EXPECT_EQ(text.find("[error] Preferences", error + 1), std::string::npos) << text;

  disk.Free();
  EXPECT_EQ(SqlitePreferences(data / kPreferencesFileName).GetInt("stars", 0), 7);
}

}  // namespace
}  // namespace rollway
