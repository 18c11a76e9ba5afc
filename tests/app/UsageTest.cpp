#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Usage.h"
#include "app/runner/HeadlessOptions.h"
#include "app/runner/HeadlessRunner.h"
#include "app/runner/Script.h"
#include "app/window/WindowedGame.h"
#include "app/window/WindowedOptions.h"

namespace rollway {
namespace {

bool HasLineStartingWith(const std::string& text, const std::string& start) {
  return text.find("\n  " + start) != std::string::npos;
}

TEST(UsageTest, ListsEveryOptionOfBothModesAndEveryScriptCommand) {
  const std::string usage = UsageText();
  for (const auto& option : WindowedOptionTable()) {
    EXPECT_TRUE(HasLineStartingWith(usage, std::string(option.name))) << option.name;
  }
  for (const auto& option : HeadlessOptionTable()) {
    EXPECT_TRUE(HasLineStartingWith(usage, std::string(option.name))) << option.name;
  }
  for (const auto& command : ScriptCommandTable()) {
    EXPECT_TRUE(HasLineStartingWith(usage, std::string(command.name) + " ") ||
                HasLineStartingWith(usage, std::string(command.name) + "  "))
        << command.name;
  }
  for (const char* phase : {"began", "moved", "stationary", "ended", "canceled"}) {
    EXPECT_TRUE(HasLineStartingWith(usage, std::string("touch ") + phase)) << phase;
  }
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 100u) << line;
}

TEST(UsageTest, AnUnknownOptionInEitherModePointsToHelp) {
  const std::vector<std::string> bogus = {"--bogus"};
  std::ostringstream windowed;
  EXPECT_EQ(RunWindowed(bogus, windowed), 2);
  std::ostringstream headless;
  EXPECT_EQ(RunHeadless(bogus, headless), 2);
  for (const std::string& message : {windowed.str(), headless.str()}) {
    EXPECT_NE(message.find("unknown option '--bogus' (rollway --help lists them)"),
              std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace rollway
