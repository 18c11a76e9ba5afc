/*
 * Holds the usage text and the README to the option tables of both modes and the script command
 * table, so an entry added to a table without its documentation fails here. It also checks that
 * both modes turn down an unknown option in the same way.
 */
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
#include "support/FileText.h"

namespace rollway {
namespace {

// A match needs a line break and two spaces before the name, so a mention in the middle of a line
// does not count.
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
    // The space after the name ends it, so a longer command with the same beginning does not pass
    // for this one.
    EXPECT_TRUE(HasLineStartingWith(usage, std::string(command.name) + " ") ||
                HasLineStartingWith(usage, std::string(command.name) + "  "))
        << command.name;
  }
  for (const char* phase : {"began", "moved", "stationary", "ended", "canceled"}) {
    EXPECT_TRUE(HasLineStartingWith(usage, std::string("touch ") + phase)) << phase;
  }
}

TEST(UsageTest, AnUnknownOptionInEitherModePointsToHelp) {
  const std::vector<std::string> bogus = {"--bogus"};
  std::ostringstream windowed;
  // Code 2 marks a bad command line, apart from the 1 that a data folder in use gives.
  EXPECT_EQ(RunWindowed(bogus, windowed), 2);
  std::ostringstream headless;
  EXPECT_EQ(RunHeadless(bogus, headless), 2);
  for (const std::string& message : {windowed.str(), headless.str()}) {
    EXPECT_NE(message.find("unknown option '--bogus' (rollway --help lists them)"),
              std::string::npos)
        << message;
  }
}

TEST(UsageTest, TheReadmeDocumentsEveryOptionOfBothModesAndEveryScriptCommand) {
  const std::string readme =
      testing::ReadFile(std::filesystem::path(ROLLWAY_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(readme.empty());
  // Looks for the name at the start of a table cell, in code quotes. The closing quote is left out
  // of the search, so a name followed by its argument matches too.
  const auto documented = [&](std::string_view name) {
    return readme.find("| `" + std::string(name)) != std::string::npos;
  };
  for (const auto& option : WindowedOptionTable())
    EXPECT_TRUE(documented(option.name)) << option.name;
  for (const auto& option : HeadlessOptionTable())
    EXPECT_TRUE(documented(option.name)) << option.name;
  for (const auto& command : ScriptCommandTable()) {
    EXPECT_TRUE(documented(command.name)) << command.name;
  }
  EXPECT_TRUE(documented("--help"));
}

}  // namespace
}  // namespace rollway
