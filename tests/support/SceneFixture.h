#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/Engine.h"
#include "host/services/LocalServices.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace rollway::testing {

// A headless engine on a real preferences file in a temporary folder, with the log recorded.
// The process-wide restart flag and time scale start as in a fresh process.
class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  SceneFixture();
  ~SceneFixture() override;
  // The scene goes before the test's own members, which its destruction hooks may still use.
  void TearDown() override;

  Engine& GetEngine() { return *engine_; }
  Scene& GetScene() { return engine_->GetScene(); }
  Clock& GetClock() { return engine_->GetClock(); }
  Preferences& GetPrefs() { return engine_->GetPreferences(); }

  void RunFrames(int count, float realDelta = kFrame);
  // A new engine on the same data folder, as the next launch of the game.
  void Relaunch();
  // A new engine on the same data folder whose outside-service layers are set up otherwise.
  void UseServices(LocalServiceOptions options);
  LocalServices& Layers() { return engine_->GetLocalServices(); }
  // What the game-services layer wrote to its own debug output.
  std::string ServiceDebug() const { return serviceDebug_.str(); }
  // The preferences each launch opens: the real SQLite file of the data folder.
  virtual std::unique_ptr<Preferences> OpenPreferences();
  std::vector<std::string> LogLines() const { return log_->Texts(); }
  std::vector<MemoryLogSink::Line> LogEntries() const { return log_->Lines(); }
  void ClearLog() { log_->Clear(); }

  TempFolder folder_;

 private:
  std::shared_ptr<MemoryLogSink> log_ = std::make_shared<MemoryLogSink>();
  ScopedLogSink logScope_{log_};
  std::ostringstream serviceDebug_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace rollway::testing
