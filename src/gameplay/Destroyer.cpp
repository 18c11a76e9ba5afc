/*
 * Destroys what enters its trigger, sparing protected names.
 */
#include "gameplay/Destroyer.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace rollway {

void Destroyer::OnTriggerEnter(const Contact& other) {
  const std::string& name = other.Name();
  // Matches substrings, so an entry named "Ground" also spares "Ground (1)"; null entries are
  // skipped.
  const bool isProtected = std::ranges::any_of(indestructible, [&](const GameObject* entry) {
    return entry != nullptr && name.find(entry->Name()) != std::string::npos;
  });
  if (isProtected) return;
  Log::Info("Destroyed: " + name);
  SceneGraph().Destroy(*other.object);
}

}  // namespace rollway
