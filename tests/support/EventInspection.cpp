/*
 * Names the events of EventManager and turns their subscribed callbacks into text lines that a
 * test can compare.
 */
#include "support/EventInspection.h"

#include "platform/TextForm.h"

namespace rollway::testing {

// The list is kept by hand: an event missing here is missing from Subscriptions too.
std::vector<NamedEvent> AllEvents() {
  return {
      {"ObstaclePassed", &EventManager::ObstaclePassed},
      {"StarTaken", &EventManager::StarTaken},
      {"GameOver", &EventManager::GameOver},
      {"Pause", &EventManager::Pause},
      {"Resume", &EventManager::Resume},
      {"SoundOn", &EventManager::SoundOn},
      {"SoundOff", &EventManager::SoundOff},
      {"HitGround", &EventManager::HitGround},
      {"HitWall", &EventManager::HitWall},
      {"ObstacleSkinChanged", &EventManager::ObstacleSkinChanged},
      {"AmbientChanged", &EventManager::AmbientChanged},
  };
}

std::vector<std::string> Subscriptions() {
  std::vector<std::string> lines;
  for (const auto& [name, event] : AllEvents()) {
    // Lines follow the event order above, then the order of the callbacks within the event.
    for (const Callback& callback : event->callbacks) {
      lines.push_back(std::string(name) + ": " + ToText(callback.Target()) + " => " +
                      std::string(callback.MethodName()));
    }
  }
  return lines;
}

}  // namespace rollway::testing
