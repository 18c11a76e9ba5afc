/*
 * Builds an engine on a temporary data folder, connects the chosen player's input to it and loads
 * the scene. Input is attached before the load, and the bot is made after it. Each later frame
 * starts with BeforeFrame, which acts only while there is a bot.
 */
#include "support/RunningGame.h"

#include "core/ImmortalVariables.h"
#include "host/input/UiInput.h"
#include "host/storage/DataFolder.h"
#include "host/storage/SqlitePreferences.h"
#include "scene/SceneZero.h"

namespace rollway::bench {
RunningGame::RunningGame(std::uint32_t seed, Player player) {
  engine_ = std::make_unique<Engine>(
      std::make_unique<SqlitePreferences>(folder_.Path() / kPreferencesFileName),
      std::make_unique<LocalServices>(std::nullopt, LocalServiceOptions{}), seed);
  if (player == Player::Keys) {
    engine_->AttachTouch(keys_);
    engine_->OnInput([this] { keys_.BeginFrame(kFrame); });
  } else {
    engine_->AttachTouch(touch_);
    engine_->OnInput([this] { touch_.BeginFrame(); });
  }
  particles_.StepEachFrame(*engine_);
  ImmortalVariables::isLevelRestarted = true;
  engine_->LoadScene(BuildSceneZero);
  if (player == Player::Bot) {
    bot_ = std::make_unique<Autoplay>(*engine_, touch_, /*continueAfterGameOver=*/false);
  }
}

void RunningGame::StopBot() {
  if (!bot_) return;
  bot_.reset();
  // A finger still down would stay down with no bot to lift it, so its touch is ended here.
  if (touch_.TouchCount() > 0 && touch_.GetTouch(0).phase != TouchPhase::Ended) touch_.Ended();
}

void RunningGame::BeforeFrame() {
  if (!bot_) return;
  // Time stands still on a menu. If the scene has no "Play" object to be found, nothing is pressed
  // and the bot still gets its turn.
  if (engine_->GetClock().TimeScale() == 0.0f) {
    if (GameObject* play = engine_->GetScene().Find("Play")) engine_->GetUiInput()->Press(*play);
  }
  bot_->BeforeFrame();
}

}  // namespace rollway::bench
