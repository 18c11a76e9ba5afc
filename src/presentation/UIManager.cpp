/*
 * Copies the score, star and attempt counts into the labels once a frame, while the menu, the
 * game-over flag and the sound icon change in handlers of EventManager events. The button actions
 * publish those same events instead of touching the menu or the icon themselves, so a press and an
 * event raised elsewhere look alike on screen. Handlers are attached in OnCreate and detached in
 * OnDestroy.
 */
#include "presentation/UIManager.h"

#include "core/EventManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/Analytics.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/TextForm.h"
#include "progress/ScoreManager.h"
#include "progress/StarManager.h"

namespace rollway {

void UIManager::OnCreate() {
  EventManager::Pause.Subscribe(ROLLWAY_CALLBACK(ShowMainMenu));
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(HideMainMenu));
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(SetGameOverFalse));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(ShowMainMenu));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(SetGameOverTrue));
  EventManager::SoundOn.Subscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Subscribe(ROLLWAY_CALLBACK(SoundOff));
}

void UIManager::OnDestroy() {
  EventManager::Pause.Unsubscribe(ROLLWAY_CALLBACK(ShowMainMenu));
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(HideMainMenu));
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(SetGameOverFalse));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(ShowMainMenu));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(SetGameOverTrue));
  EventManager::SoundOn.Unsubscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Unsubscribe(ROLLWAY_CALLBACK(SoundOff));
}

void UIManager::OnFirstFrame() { StartAnalytics(); }

void UIManager::StartAnalytics() {
  Analytics& analytics = Services::Require(Host().analytics);
  // The check may complete on another thread: the continuation touches only the service and
  // the log.
  analytics.CheckAndFixDependencies([&analytics](const DependencyStatus& status) {
    // Collection is switched on only for code 0; any other code leaves it untouched and logs the
    // status name.
    if (status.code == 0) {
      analytics.SetCollectionEnabled(true);
      return;
    }
    Log::Error("Could not resolve all " + std::string(analytics.Name()) +
               " dependencies: " + status.name);
  });
}

void UIManager::OnFrame() {
  const std::int32_t score = scoreManager->score;
  const std::int32_t best = scoreManager->maxScore;
  const auto plain = [](std::int32_t value) { return ToText(value); };
  const std::string& scoreText = scoreText_.Of(score, plain);
  // Without points the two game-over labels act as heading and value, "High" and the best score.
  // With a score of 12 and a best of 40 they read "12" and "High\n40".
  if (score < 1) {
    scoreGameOver->text = "High";
    scoreMaxGameOver->text = bestText_.Of(best, plain);
  } else {
    scoreGameOver->text = scoreText;
    scoreMaxGameOver->text =
        bestLine_.Of(best, [](std::int32_t value) { return "High\n" + ToText(value); });
  }
  scoreGameplay->text = scoreText;
  // A balance in the billions would run into the score beside it.
  const std::string& starsText =
      starsText_.Of(starManager->stars, [](std::int32_t value) { return ToShortText(value); });
  for (Text* label : stars) label->text = starsText;
  attempts->text =
      attemptsText_.Of(playerManager->attempts, [](float value) { return "x" + ToText(value); });
  attempts->Object().SetActive(playerManager->attempts > 0.0f);
  RefreshPlayButton();
}

void UIManager::RefreshPlayButton() {
  Image* image = playBtn->Object().GetComponent<Image>();
  Text* label = playBtn->Object().GetComponentInChildren<Text>();
  if (!isGameOver) {
    image->sprite = play;
    label->text = "Play";
    return;
  }
  image->sprite = life;
  // Unlike analytics, the network service may be absent, and that counts as being offline.
  const Network* network = Host().network;
  const bool reachable =
      network != nullptr && network->Reachability() != NetworkReachability::NotReachable;
  label->text = reachable ? "Save Me" : "Check internet connection!";
  playBtn->interactable = reachable;
}

void UIManager::ShowMainMenu() {
  // A menu opened within the first 0.1 s of a level appears without restart and share; a pause or
  // game over later in the run shows both.
  const float t = Time().TimeSinceLevelLoad();
  restart->Object().SetActive(t > 0.1f);
  share->Object().SetActive(t > 0.1f);
  pause->Object().SetActive(false);
  scoreGameplay->Object().SetActive(false);
  scoreGameOver->Object().SetActive(true);
  mainMenu->SetActive(true);
}

void UIManager::HideMainMenu() {
  pause->Object().SetActive(true);
  scoreGameplay->Object().SetActive(true);
  scoreGameOver->Object().SetActive(false);
  mainMenu->SetActive(false);
}

void UIManager::SetGameOverTrue() { isGameOver = true; }

void UIManager::SetGameOverFalse() { isGameOver = false; }

void UIManager::SoundOn() { sound->TargetImage()->sprite = soundOn; }

void UIManager::SoundOff() { sound->TargetImage()->sprite = soundOff; }

void UIManager::Pause() { EventManager::Pause.Publish(); }

void UIManager::Resume() {
  // Cleared before the event goes out, so a Resume subscriber that reads the flag already finds it
  // false.
  isGameOver = false;
  EventManager::Resume.Publish();
}

void UIManager::Sound() {
  // The icon on display serves as the switch's state: while it is `soundOn` a press publishes
  // SoundOff, whose handler swaps the icon. Any other sprite counts as off.
  if (sound->TargetImage()->sprite == soundOn) {
    EventManager::SoundOff.Publish();
  } else {
    EventManager::SoundOn.Publish();
  }
}

void UIManager::Continue() {
  // The flag has to be read before Resume is published, because SetGameOverFalse clears it in
  // answer to that event. Only a continue after a game over goes on to call AddAttempts.
  if (!isGameOver) {
    EventManager::Resume.Publish();
    return;
  }
  EventManager::Resume.Publish();
  playerManager->AddAttempts();
}

}  // namespace rollway
