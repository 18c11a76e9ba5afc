/*
 * Checks Log::InfoHeard(), which tells callers whether an info line would reach a sink, so that
 * they can skip building one for nobody. The answer has to follow sinks as they are added and
 * removed, whether by ScopedLogSink or by hand. Sinks are registered with Log itself and outlast a
 * test, so each test takes its own away again.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/LogSinks.h"
#include "platform/Log.h"

namespace rollway {
namespace {

TEST(LogSinksTest, InfoIsHeardOnlyWhileASinkTakesIt) {
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool heard;
  };
  const std::vector<Case> cases = {
      {"no sink", {}, false},
      {"errors to the terminal", {std::make_shared<StderrLogSink>(true)}, false},
      {"everything to the terminal", {std::make_shared<StderrLogSink>(false)}, true},
      {"a memory sink", {std::make_shared<MemoryLogSink>()}, true},
      {"errors and a memory sink",
       {std::make_shared<StderrLogSink>(true), std::make_shared<MemoryLogSink>()},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::vector<std::unique_ptr<ScopedLogSink>> installed;
      for (const auto& sink : c.sinks) installed.push_back(std::make_unique<ScopedLogSink>(sink));
      EXPECT_EQ(Log::InfoHeard(), c.heard);
    }
    // Gone with its sinks: a line made for nobody would be wasted again.
    EXPECT_FALSE(Log::InfoHeard());
  }
}

TEST(LogSinksTest, ASinkAddedTwiceIsHeardUntilRemoved) {
  auto memory = std::make_shared<MemoryLogSink>();
  Log::AddSink(memory);
  Log::AddSink(memory);
  Log::Info("twice");
  EXPECT_EQ(memory->Texts(), (std::vector<std::string>{"twice", "twice"}));
  // One removal takes out both registrations, so whatever tracks the listeners has to drop by two
  // here, not by one.
  Log::RemoveSink(memory);
  EXPECT_FALSE(Log::InfoHeard());
  Log::RemoveSink(memory);  // no longer there: nothing to count down
  EXPECT_FALSE(Log::InfoHeard());
  auto errors = std::make_shared<StderrLogSink>(true);
  Log::AddSink(errors);
  // This sink didn't count as a listener when added, so removing it must not count one off either.
  Log::RemoveSink(errors);
  EXPECT_FALSE(Log::InfoHeard());
}

}  // namespace
}  // namespace rollway
