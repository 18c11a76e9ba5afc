#include "support/RunningGame.h"

#include <stdexcept>
#include <string>

#include <unistd.h>

#include "core/ImmortalVariables.h"
#include "host/DataFolder.h"
#include "host/SqlitePreferences.h"
#include "host/UiInput.h"
#include "scene/SceneZero.h"

namespace rollway::bench {
namespace {

std::filesystem::path MakeFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "rollway-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return folder;
}

}  // namespace

RunningGame::RunningGame(std::uint32_t seed, Player player) : folder_(MakeFolder()) {
  engine_ = std::make_unique<Engine>(
      std::make_unique<SqlitePreferences>(folder_ / kPreferencesFileName), seed);
  engine_->AttachTouch(touch_);
  engine_->OnInput([this] { touch_.BeginFrame(); });
  engine_->OnEndOfFrame(
      [this] { particles_.Step(engine_->GetScene(), engine_->GetClock().DeltaTime()); });
  ImmortalVariables::isLevelRestarted = true;
  engine_->LoadScene(BuildSceneZero);
  if (player == Player::Bot) {
    bot_ = std::make_unique<Autoplay>(*engine_, touch_, /*continueAfterGameOver=*/false);
  }
}

RunningGame::~RunningGame() {
  engine_.reset();
  std::filesystem::remove_all(folder_);
}

void RunningGame::BeforeFrame() {
  if (!bot_) return;
  if (engine_->GetClock().TimeScale() == 0.0f) {
    if (GameObject* play = engine_->GetScene().Find("Play")) engine_->GetUiInput()->Press(*play);
  }
  bot_->BeforeFrame();
}

}  // namespace rollway::bench
