#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/runner/HeadlessRunner.h"
#include "support/FileText.h"
#include "support/SummaryJson.h"
#include "support/TempFolder.h"

namespace rollway {
namespace {

using testing::ReadFile;

// A minute of play by the bot, on a fresh data folder.
std::string PlayAMinute(const testing::TempFolder& folder, const std::string& name) {
  const auto data = folder.Path() / name;
  const auto log = folder.Path() / (name + ".log");
  const auto summary = folder.Path() / (name + ".json");
  std::ostringstream errors;
  const std::vector<std::string> args = {"--running", "--autoplay", "--frames",   "3600",
                                         "--seed",    "1",          "--data-dir", data.string(),
                                         "--log",     log.string(), "--summary",  summary.string()};
  EXPECT_EQ(RunHeadless(args, errors), 0) << errors.str();
  return ReadFile(log) + "\n--summary--\n" + ReadFile(summary);
}

TEST(AutoplayTest, AMinuteOfPlayRepeatsExactlyAndGetsFar) {
  testing::TempFolder folder;
  const std::string first = PlayAMinute(folder, "first");
  EXPECT_EQ(PlayAMinute(folder, "second"), first) << "same seed, same script: the same run";

  EXPECT_NE(first.find("Spawned: "), std::string::npos);
  EXPECT_NE(first.find("Event published. Callback: Game (ScoreManager) => IncrementScore\n"),
            std::string::npos)
      << "obstacles were passed";
  EXPECT_NE(first.find("Event published. Callback: Game (ScoreManager) => IncrementScoreByStar"),
            std::string::npos)
      << "stars were taken";
  EXPECT_GT(testing::ReadSummary(folder.Path() / "first.json")["ball"]["z"].get<float>(), 500.0f);
}

}  // namespace
}  // namespace rollway
