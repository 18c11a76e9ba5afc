#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/Contact.h"
#include "platform/Task.h"
#include "platform/TypeName.h"
#include "platform/Vector3.h"

namespace rollway {

class Clock;
class GameObject;
class Preferences;
class Random;
class Scene;
class Services;
class Component;

// The hooks the host calls again and again, as bits: a component whose class overrides none of
// them is not called.
enum HostHook : std::uint8_t {
  kFirstFrameHook = 1,
  kFrameHook = 2,
  kPhysicsStepHook = 4,
  kAfterFrameHook = 8,
  kContactBeginHook = 16,
  kContactEndHook = 32,
  kTriggerEnterHook = 64,
  kTriggerExitHook = 128,
};

// What the host knows of a component's class: its name, how to copy one, and which of the
// repeated hooks it overrides. One per class, so its address names the class.
struct ComponentType {
  std::string_view name;
  std::unique_ptr<Component> (*clone)(const Component&);
  std::uint8_t hooks;
};

// Base of every component. The host calls the hooks; a component overrides those it needs.
// Scene-configured values are public fields of the subclass; it must stay copyable, since
// copies of template objects are made by copying their components.
class Component {
 public:
  virtual ~Component() = default;

  GameObject& Object() const { return *object_; }
  std::string_view ClassName() const { return type_->name; }
  const ComponentType& Type() const { return *type_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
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
  // The whole world has just moved by `delta` (Scene::ShiftOrigin): a component that keeps
  // world positions of its own moves them by as much.
  virtual void OnOriginShift(Vector3 /*delta*/) {}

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
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool hadFirstFrame_ = false;
  std::uint64_t order_ = 0;  // place in the scene's creation order
};

namespace detail {

// A hook counts as overridden unless T plainly inherits Component's own (one T hides from us
// counts too).
template <class T>
constexpr std::uint8_t OverriddenHooks() {
  using Plain = void (Component::*)();
  using Report = void (Component::*)(const Contact&);
  constexpr bool keepsFirstFrame = requires {
    requires std::same_as<decltype(&T::OnFirstFrame), Plain>;
  };
  constexpr bool keepsFrame = requires { requires std::same_as<decltype(&T::OnFrame), Plain>; };
  constexpr bool keepsStep = requires {
    requires std::same_as<decltype(&T::OnPhysicsStep), Plain>;
  };
  constexpr bool keepsAfterFrame = requires {
    requires std::same_as<decltype(&T::OnAfterFrame), Plain>;
  };
  constexpr bool keepsContactBegin = requires {
    requires std::same_as<decltype(&T::OnContactBegin), Report>;
  };
  constexpr bool keepsContactEnd = requires {
    requires std::same_as<decltype(&T::OnContactEnd), Report>;
  };
  constexpr bool keepsTriggerEnter = requires {
    requires std::same_as<decltype(&T::OnTriggerEnter), Report>;
  };
  constexpr bool keepsTriggerExit = requires {
    requires std::same_as<decltype(&T::OnTriggerExit), Report>;
  };
  return static_cast<std::uint8_t>(
      (keepsFirstFrame ? 0 : kFirstFrameHook) | (keepsFrame ? 0 : kFrameHook) |
      (keepsStep ? 0 : kPhysicsStepHook) | (keepsAfterFrame ? 0 : kAfterFrameHook) |
      (keepsContactBegin ? 0 : kContactBeginHook) | (keepsContactEnd ? 0 : kContactEndHook) |
      (keepsTriggerEnter ? 0 : kTriggerEnterHook) | (keepsTriggerExit ? 0 : kTriggerExitHook));
}

template <class T>
std::unique_ptr<Component> Clone(const Component& original) {
  return std::make_unique<T>(static_cast<const T&>(original));
}

}  // namespace detail

template <class T>
inline constexpr ComponentType kComponentType{TypeName<T>(), &detail::Clone<T>,
                                              detail::OverriddenHooks<T>()};

// The component as a T, or null. A final class is told by its type alone, without a
// dynamic_cast, which the per-step and per-frame lookups cannot afford.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_final_v<T>) {
    return &component->Type() == &kComponentType<T> ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace rollway
