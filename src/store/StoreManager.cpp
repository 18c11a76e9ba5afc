#include "store/StoreManager.h"

#include <span>
#include <string>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/TextForm.h"
#include "platform/Toggle.h"
#include "progress/StarManager.h"
#include "store/SkinAt.h"

namespace rollway {
namespace {

constexpr std::string_view kPrice = "Price";

}  // namespace

std::array<StoreManager::Category, 5> StoreManager::Categories() const {
  return {{
      {tracks, PrefsManager::SKIN_TRACK,
       "Load. Track skin id = ", "Save. Trail skin id = ", nullptr, true},
      {balls, PrefsManager::SKIN_BALL, "Load. Ball skin id = ", "Save. Ball skin id = ", nullptr,
       true},
      {obstacles, PrefsManager::SKIN_OBSTACLE, "Load. Obstacle skin id = ",
       "Save. Obstacle skin id = ", &EventManager::ObstacleSkinChanged, true},
      {ambient, PrefsManager::AMBIENT,
       "Load. Ambient id = ", "Save. Ambient id = ", &EventManager::AmbientChanged, true},
      {walls, PrefsManager::WALL, "Load. Wall id = ", "Save. Wall id = ", nullptr, false},
  }};
}

void StoreManager::OnFirstFrame() {
  for (const Category& category : Categories()) Restore(category);
}

void StoreManager::Restore(const Category& category) {
  // A stored index outside the list (a damaged store, a shortened list) switches nothing on.
  const std::int32_t stored = Prefs().GetInt(category.key, 0);
  for (std::size_t i = 0; i < category.items.size(); ++i) {
    GameObject& item = *category.items[i];
    auto* toggle = item.GetComponent<Toggle>();
    if (GameObject* price = item.FindChild(kPrice)) price->SetActive(false);
    // Through the toggle's ordinary change, so whatever the scene bound to it runs now.
    if (toggle != nullptr && static_cast<std::int32_t>(i) == stored) toggle->SetIsOn(true);
  }
  Log::Info(std::string(category.loadLine) + ToText(stored));
}

void StoreManager::OnFrame() {
  if (starManager->stars == prevStars_) return;
  prevStars_ = starManager->stars;
  const auto categories = Categories();
  // The walls are never visited: a wall item is choosable from the start.
  for (const Category& category : std::span(categories).first(kWalls)) {
    for (GameObject* item : category.items) {
      auto* toggle = item->GetComponent<Toggle>();
      if (toggle != nullptr && item->FindChild(kPrice) != nullptr) toggle->interactable = true;
    }
  }
}

void StoreManager::Choose(const Category& category, std::int32_t id) {
  GameObject* chosen = SkinAt(category.items, id);
  if (chosen == nullptr) return;
  GameObject& item = *chosen;
  if (item.GetComponent<Toggle>() == nullptr) return;
  if (!category.flagPricedOnly || item.FindChild(kPrice) != nullptr) Prefs().SetInt(item.Name(), 1);
  Prefs().SetInt(category.key, id);
  // A value the file cannot take now stays pending and is saved later: not logged as saved,
  // but shown at once all the same.
  if (Prefs().Save()) Log::Info(std::string(category.saveLine) + ToText(id));
  if (category.announce != nullptr) category.announce->Publish();
}

void StoreManager::ChangeTrackSkin(std::int32_t id) { Choose(Categories()[kTracks], id); }
void StoreManager::ChangeBallSkin(std::int32_t id) { Choose(Categories()[kBalls], id); }
void StoreManager::ChangeObstacleSkin(std::int32_t id) { Choose(Categories()[kObstacles], id); }
void StoreManager::ChangeAmbient(std::int32_t id) { Choose(Categories()[kAmbient], id); }
void StoreManager::ChangeWall(std::int32_t id) { Choose(Categories()[kWalls], id); }

}  // namespace rollway
