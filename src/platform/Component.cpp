/*
 * Connects a component to its object's scene and, through the scene's services, to the clock,
 * preferences, random source and scheduler. These lookups go through `object_`, so they work only
 * once GameObject::Attach has pointed it at the owner.
 */
#include "platform/Component.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"

namespace rollway {

bool Component::IsLive() const { return enabled_ && object_->InPlay(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A component not yet attached may have no object, and so no scene to notify; the flag alone is
  // kept.
  if (object_ != nullptr) object_->GetScene().NoteLivenessChange();
}

Services& Component::Host() const { return object_->GetScene().GetServices(); }

Clock& Component::Time() const { return Services::Require(Host().clock); }

Preferences& Component::Prefs() const { return Services::Require(Host().preferences); }

Random& Component::Rng() const { return Services::Require(Host().random); }

Scene& Component::SceneGraph() const { return object_->GetScene(); }

void Component::StartTask(Task task) {
  Services::Require(Host().scheduler).StartTask(*this, std::move(task));
}

void Component::InvokeRepeating(std::function<void()> call, float firstDelay, float period) {
  Services::Require(Host().scheduler).InvokeRepeating(*this, std::move(call), firstDelay, period);
}

}  // namespace rollway
