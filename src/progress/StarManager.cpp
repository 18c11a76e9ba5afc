#include "progress/StarManager.h"

#include <algorithm>
#include <limits>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextForm.h"

namespace rollway {

void StarManager::OnCreate() {
  EventManager::StarTaken.Subscribe(ROLLWAY_CALLBACK(IncrementStars));
  EventManager::StarTaken.Subscribe(ROLLWAY_CALLBACK(SaveStars));
  // Only a damaged store holds a negative balance; the top of the range is as far as it goes.
  stars = std::max(0, Prefs().GetInt(PrefsManager::STARS, 0));
  Log::Info("Preferences loaded. stars = " + ToText(stars));
  EventManager::GameOver.Subscribe(ROLLWAY_CALLBACK(SaveStars));
}

void StarManager::OnDestroy() {
  EventManager::StarTaken.Unsubscribe(ROLLWAY_CALLBACK(IncrementStars));
  EventManager::StarTaken.Unsubscribe(ROLLWAY_CALLBACK(SaveStars));
  EventManager::GameOver.Unsubscribe(ROLLWAY_CALLBACK(SaveStars));
}

void StarManager::IncrementStars() {
  // A full balance stays full rather than wrapping to the lowest number.
  if (stars < std::numeric_limits<std::int32_t>::max()) stars += 1;
}

void StarManager::SaveStars() { prefs->Save(PrefsManager::STARS, stars); }

}  // namespace rollway
