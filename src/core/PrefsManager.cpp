#include "core/PrefsManager.h"

#include <string>

#include "core/EventManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextForm.h"

namespace rollway {

void PrefsManager::OnCreate() {
  EventManager::SoundOn.Subscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Subscribe(ROLLWAY_CALLBACK(SoundOff));
}

void PrefsManager::OnDestroy() {
  EventManager::SoundOn.Unsubscribe(ROLLWAY_CALLBACK(SoundOn));
  EventManager::SoundOff.Unsubscribe(ROLLWAY_CALLBACK(SoundOff));
}

void PrefsManager::Save(std::string_view name, std::int32_t value) {
  Prefs().SetInt(name, value);
  // A value that did not reach the file stays pending in the store, which says so once and
  // saves it later; a log line here would report a failure as a success.
  if (!Prefs().Save()) return;
  Log::Info("Preferences saved. " + std::string(name) + " = " + ToText(value));
}

void PrefsManager::SoundOn() { Save(VOLUME, 1); }

void PrefsManager::SoundOff() { Save(VOLUME, 0); }

}  // namespace rollway
