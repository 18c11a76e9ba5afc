/*
 * Runs small scripts through the headless runner to test the `capture` command. One test checks
 * the picture and that taking it leaves the game's log unchanged, the other the error for a wrong
 * number of arguments. The fixture gives each named run its own script, log and data folder.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& png) {
  // PNG stores its numbers with the high byte first: 00 00 02 D0 becomes 2 * 256 + 208 = 720. The
  // cast keeps bytes from 0x80 up from turning negative.
  auto word = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(png[at + i]);
    return value;
  };
  // The signature takes 8 bytes and the header chunk's length and type 8 more, so width starts at
  // 16 and height at 20. The caller must pass at least 24 bytes.
  return {word(16), word(20)};
}

class CaptureCommandTest : public ::testing::Test {
 protected:
  int Run(const std::string& name, const std::string& script) {
    const auto scriptFile = folder_.Path() / (name + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the run reads it.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args = {"--data-dir", (folder_.Path() / name).string(),
                                     "--log",      (folder_.Path() / (name + ".log")).string(),
                                     "--script",   scriptFile.string(),
                                     "--running"};
    errors_.str("");
    return RunHeadless(args, errors_);
  }

  testing::TempFolder folder_;
  std::ostringstream errors_;
};

TEST_F(CaptureCommandTest, WritesTheNextFrameAndLeavesTheRunAsItWas) {
  const std::string shot = (folder_.Path() / "shot.png").string();
  ASSERT_EQ(Run("captured", "wait 30\nswipe right\ncapture " + shot + "\nwait 30\n"), 0)
      << errors_.str();
  // `wait 1` stands where the other script captures, so both runs last equally long and their logs
  // can be compared.
  ASSERT_EQ(Run("plain", "wait 30\nswipe right\nwait 1\nwait 30\n"), 0) << errors_.str();

  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 1000u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(PngSize(png), (std::pair{720, 1280}));
  EXPECT_FALSE(std::filesystem::exists(shot + ".part"));
  // Rendering reads the scene and never draws from the game's random numbers.
  EXPECT_EQ(ReadFile(folder_.Path() / "captured.log"), ReadFile(folder_.Path() / "plain.log"));
}

TEST_F(CaptureCommandTest, NeedsExactlyOneFileName) {
  for (const char* line : {"capture", "capture a.png b.png"}) {
    EXPECT_EQ(Run("bad", std::string("wait 1\n") + line + "\n"), 2) << line;
    EXPECT_NE(errors_.str().find("bad.txt:2: 'capture' takes 1 argument(s)"), std::string::npos)
        << errors_.str();
  }
}

}  // namespace
}  // namespace rollway
