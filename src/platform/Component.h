#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/Contact.h"
#include "platform/Task.h"

namespace rollway {

class Clock;
class GameObject;
class Preferences;
class Random;
class Scene;
class Services;

// Base of every component. The host calls the hooks; a component overrides those it needs.
// Scene-configured values are public fields of the subclass; it must stay copyable, since
// copies of template objects are made by copying their components.
class Component {
 public:
  virtual ~Component() = default;

  GameObject& Object() const { return *object_; }
  std::string_view ClassName() const { return className_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, on an object that is active in the hierarchy and in play (not a template).
  bool IsLive() const;

  // Host hooks
  virtual void OnCreate() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterFrame() {}
  virtual void OnDestroy() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnPointerDown() {}

 protected:
  Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = default;

  Services& Host() const;
  Clock& Time() const;
  Preferences& Prefs() const;
  Random& Rng() const;
  Scene& SceneGraph() const;
  void StartTask(Task task);
  void InvokeRepeating(std::function<void()> call, float firstDelay, float period);

 private:
  friend class GameObject;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* object_ = nullptr;
  std::string_view className_;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool hadFirstFrame_ = false;
};

}  // namespace rollway
