/*
 * Maps the global events to the time scale: 0 on Pause and GameOver, 1 on Resume. A restart leaves
 * a static flag and requests a reload, and the next first frame answers that flag with Resume
 * instead of Pause.
 */
#include "core/LevelManager.h"

#include "core/EventManager.h"
#include "core/ImmortalVariables.h"
#include "platform/Clock.h"
#include "platform/Scene.h"

namespace rollway {

void LevelManager::OnCreate() {
  EventManager::Pause.Subscribe(ROLLWAY_CALLBACK(Pause));
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(Resume));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(Pause));
}

void LevelManager::OnFirstFrame() {
  if (ImmortalVariables::isLevelRestarted) {
    // Cleared once read, so a later load starts paused unless Restart sets it again.
    ImmortalVariables::isLevelRestarted = false;
    EventManager::Resume.Publish();
  } else {
    EventManager::Pause.Publish();
  }
}

void LevelManager::OnDestroy() {
  EventManager::Pause.Unsubscribe(ROLLWAY_CALLBACK(Pause));
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(Resume));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(Pause));
}

void LevelManager::Pause() { Time().SetTimeScale(0.0f); }

void LevelManager::Resume() { Time().SetTimeScale(1.0f); }

void LevelManager::Restart() {
  ImmortalVariables::isLevelRestarted = true;
  SceneGraph().RequestReload();
}

}  // namespace rollway
