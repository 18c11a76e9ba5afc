#include "store/BackgroundParticle.h"

#include <utility>

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Preferences.h"
#include "store/SkinAt.h"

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
  MeshPtr mesh = SkinAt(meshes, Prefs().GetInt(PrefsManager::SKIN_OBSTACLE, 0));
  if (mesh == nullptr) return;
  // Only the mesh changes; the system is not restarted.
  auto* renderer = Object().GetComponent<ParticleRenderer>();
  if (renderer != nullptr && Object().GetComponent<ParticleSystem>() != nullptr) {
    renderer->mesh = std::move(mesh);
  }
}

}  // namespace rollway
