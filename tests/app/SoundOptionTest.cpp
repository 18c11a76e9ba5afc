#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

// `--sound` plays through the device, paced to real time; without one the game runs on silently.
// Either way the run itself is the one the recording backend gives.
TEST(SoundOptionTest, TheRunIsTheSameWithADeviceWithoutOneAndRecorded) {
  struct Case {
    const char* driver;  // nullptr: no --sound
    const char* note;    // on stderr
  };
  const Case cases[] = {
      {nullptr, ""},
      {"dummy", ""},
      {"nosuch", "no sound"},
  };
  testing::TempFolder folder;
  std::vector<std::string> logs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver ? c.driver : "recorded");
    const std::string name = c.driver ? c.driver : "recorded";
    const auto log = folder.Path() / (name + ".log");
    std::vector<std::string> args = {"--data-dir", (folder.Path() / name).string(),
                                     "--log",      log.string(),
                                     "--running",  "--frames",
                                     "20"};
    if (c.driver) {
      setenv("SDL_AUDIODRIVER", c.driver, 1);
      args.push_back("--sound");
    }
    std::ostringstream errors;
    ASSERT_EQ(RunHeadless(args, errors), 0) << errors.str();
    EXPECT_NE(errors.str().find(c.note), std::string::npos) << errors.str();
    EXPECT_EQ(errors.str().empty(), *c.note == '\0') << errors.str();
    logs.push_back(testing::ReadFile(log));
  }
  EXPECT_NE(logs[0].find("Preferences loaded. volume = 1"), std::string::npos);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(logs[2], logs[0]);
}

}  // namespace
}  // namespace rollway
