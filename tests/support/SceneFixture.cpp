/*
 * Gives each test an engine on one temporary folder and can replace it midway, keeping the
 * folder's data.
 */
#include "support/SceneFixture.h"

#include "core/ImmortalVariables.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"

namespace rollway::testing {

// OpenPreferences is virtual, but during this constructor the base version runs; an override takes
// effect from a later Relaunch or UseServices.
SceneFixture::SceneFixture() {
  ImmortalVariables::isLevelRestarted = false;
  Relaunch();
}

SceneFixture::~SceneFixture() { ImmortalVariables::isLevelRestarted = false; }

void SceneFixture::TearDown() { engine_.reset(); }

void SceneFixture::Relaunch() {
  engine_.reset();
  UseServices({});
}

std::unique_ptr<Preferences> SceneFixture::OpenPreferences() {
  return std::make_unique<SqlitePreferences>(folder_.Path() / kPreferencesFileName);
}

void SceneFixture::UseServices(LocalServiceOptions options) {
  options.debug = &serviceDebug_;
  // The old engine must go before the new one opens the same files.
  engine_.reset();
  engine_ = std::make_unique<Engine>(OpenPreferences(),
                                     std::make_unique<LocalServices>(folder_.Path(), options), 1);
}

void SceneFixture::RunFrames(int count, float realDelta) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(realDelta);
}

}  // namespace rollway::testing
