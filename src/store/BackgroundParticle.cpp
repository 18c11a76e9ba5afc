#include "store/BackgroundParticle.h"

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Preferences.h"

namespace rollway {

void BackgroundParticle::OnFirstFrame() {
  // Subscribed only now: a choice made before this reaches it through the call that follows.
  EventManager::ObstacleSkinChanged.Subscribe(ROLLWAY_CALLBACK(ChangeSkin));
  ChangeSkin();
}

void BackgroundParticle::OnDestroy() {
  EventManager::ObstacleSkinChanged.Unsubscribe(ROLLWAY_CALLBACK(ChangeSkin));
}

void BackgroundParticle::ChangeSkin() {
  const std::int32_t skin = Prefs().GetInt(PrefsManager::SKIN_OBSTACLE, 0);
  // The number comes from disk: a negative one is as foreign as one past the end.
  if (skin < 0 || static_cast<std::size_t>(skin) >= meshes.size()) return;
  // Only the mesh changes; the system is not restarted.
  auto* renderer = Object().GetComponent<ParticleRenderer>();
  if (renderer != nullptr && Object().GetComponent<ParticleSystem>() != nullptr) {
    renderer->mesh = meshes[static_cast<std::size_t>(skin)];
  }
}

}  // namespace rollway
