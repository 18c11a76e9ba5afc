#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Quaternion.h"
#include "platform/TypeName.h"
#include "platform/Vector3.h"

namespace rollway {

class Scene;

// A scene object: name, tag, active flag, a place in the hierarchy, a transform and components.
// The scene owns it; code holds plain pointers and references.
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // A template is kept out of play: no hooks, no physics, not drawn.
  bool IsTemplate() const;
  bool IsDestroyed() const { return destroyed_; }
  // Not destroyed, active in the hierarchy and not a template: one walk up the parents.
  bool InPlay() const;

  GameObject* Parent() const { return parent_; }
  const std::vector<GameObject*>& Children() const { return children_; }
  // Keeps the world position and rotation, as a re-parented object stays where it was.
  void SetParent(GameObject* parent);
  GameObject* FindChild(std::string_view name) const;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    NotePoseChange();
  }
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation;
    NoteTurn();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    NotePoseChange();
  }

  Vector3 Position() const;
  void SetPosition(Vector3 position);
  Quaternion Rotation() const;
  void SetRotation(Quaternion rotation);
  // Product of the local scales up the hierarchy.
  Vector3 LossyScale() const;
  struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // Position(), Rotation() and LossyScale() to the last bit, in one walk up the parents.
  Pose WorldPose() const;
  // Turns about the object's own axis, in its own space.
  void RotateLocal(Vector3 axis, float degrees);
  // Inline: spinning pieces turn every frame.
  void RotateLocal(Quaternion turn) {
    NoteTurn();
    localRotation_ = localRotation_ * turn;
  }
  Vector3 TransformPoint(Vector3 local) const;

  Scene& GetScene() const { return scene_; }
  // Rises with every change to the transform or the parent of this object or of any of its
  // parents, and only then (a process-wide count): an unchanged stamp is an unchanged pose.
  std::uint64_t PoseStamp() const;
  // The same, blind to this object's own turns, which neither move it nor change its scale.
  std::uint64_t PlaceStamp() const;
  // Unique in its scene and ascending in the order the objects were made.
  std::uint64_t Serial() const { return serial_; }

  template <class T>
  T* GetComponent() const;
  // This object first, then its children depth first.
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // During a scene build the creation hook waits until the whole scene is built; during play it
  // runs inside this call, so set configured values on the returned component only in a build.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

 private:
  friend class Scene;
  Component& Attach(std::unique_ptr<Component> component, const ComponentType& type);
  void NotePoseChange() { placeStamp_ = poseStamp_ = ++poseClock_; }
  void NoteTurn() { poseStamp_ = ++poseClock_; }

  static inline std::uint64_t poseClock_ = 0;

  Scene& scene_;
  std::uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool template_ = false;
  bool destroyed_ = false;
  bool survivesLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint64_t poseStamp_ = 0;
  std::uint64_t placeStamp_ = 0;  // poseStamp_ but for the object's own turns
  std::vector<std::unique_ptr<Component>> components_;
};

inline std::uint64_t GameObject::PoseStamp() const {
  std::uint64_t stamp = 0;
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    stamp = std::max(stamp, o->poseStamp_);
  }
  return stamp;
}

inline std::uint64_t GameObject::PlaceStamp() const {
  std::uint64_t stamp = placeStamp_;
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    stamp = std::max(stamp, o->poseStamp_);
  }
  return stamp;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = ComponentCast<T>(component.get())) return match;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (T* own = GetComponent<T>()) return own;
  for (const GameObject* child : children_) {
    if (T* found = child->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T&>(
      Attach(std::make_unique<T>(std::forward<Args>(args)...), kComponentType<T>));
}

}  // namespace rollway
