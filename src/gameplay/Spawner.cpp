#include "gameplay/Spawner.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/TextForm.h"

namespace rollway {

bool Spawner::IsConfigured() {
  // Without these the pre-fill would never end or the draws would have nothing to pick from.
  if (step > 0.0f && !templates.empty() && !roots.empty()) return true;
  if (!reportedFault_) {
    reportedFault_ = true;
    Log::Error("Spawner '" + Object().Name() +
               "' needs a step above 0 and at least one template and one root; it spawns nothing");
  }
  return false;
}

void Spawner::OnFirstFrame() {
  if (!IsConfigured()) return;
  const float z0 = Object().Position().z;
  if (z0 <= 0.0f) return;
  for (float s = 0.0f; s < z0;) {
    const Vector3 p = Object().Position();
    Object().SetPosition({p.x, p.y, s});
    ApplySpacingRule();
    const float next = s + step;
    if (next == s) break;  // a step lost in the rounding of s would never end the loop
    s = next;
  }
}

void Spawner::OnFrame() {
  if (IsConfigured()) ApplySpacingRule();
}

void Spawner::ApplySpacingRule() {
  if (Object().Position().z >= prevPos_ + step) {
    prevPos_ = Object().Position().z;
    Spawn();
  }
}

void Spawner::Spawn() {
  GameObject& original = *templates[Rng().Range(static_cast<std::int32_t>(templates.size()))];
  Vector3 p = Object().Position() + original.LocalPosition();
  GameObject& root = *roots[Rng().Range(static_cast<std::int32_t>(roots.size()))];
  p.x = root.Position().x;
  SceneGraph().Instantiate(original, p, original.LocalRotation(), &root);
  Log::Info("Spawned: " + original.Name() + " " + ToText(p));
}

}  // namespace rollway
