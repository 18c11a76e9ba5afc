#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/SceneWatcher.h"

namespace rollway {

class Services;

// Owns every object of the running scene and drives their components' hooks in the order the
// host's frame loop asks for. Destruction is deferred to the end of the frame.
class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit Scene(Services& services);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Destroys every object, survivors included, running their destruction hooks.
  ~Scene();

  Services& GetServices() const { return services_; }

  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A template is a whole hierarchy kept out of play: build it under this root.
  GameObject& CreateTemplate(std::string name);
  // A copy of the original's hierarchy at a world position and rotation under `parent`. Every
  // copied component is configured as in the original; their creation hooks run inside this
  // call, after the copy has its place. References to other objects are copied as they are.
  GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                          GameObject* parent);
  // Marks the object (and so its children) for destruction at the end of this frame, or after
  // `delay` seconds of game time. It takes no part in play from this call on.
  void Destroy(GameObject& object, float delay = 0.0f);
  void MarkSurvivesLoad(GameObject& object);
  // Destroys the object inside this call, destruction hooks included: for a scene build that
  // replaces an object which survived the load.
  void DestroyNow(GameObject& object);

  // Builds the scene: every creation hook of the built components runs after the builder has
  // returned, in creation order, before any first-frame hook. The builder is kept for reloads.
  void Load(Builder builder);
  // Builds the objects and runs no hook: a scene to look at, never to play.
  void BuildInert(const Builder& builder);
  // At the end of this frame, after the destructions, moves the whole world by `delta`: every
  // root object, the world positions that components keep (OnOriginShift) and the physics
  // bodies. Far from the origin floats lose precision; the game keeps close to it this way.
  void ShiftOrigin(Vector3 delta) { pendingShift_ = pendingShift_ + delta; }
  // Reloads at the end of the frame: all but the surviving objects are destroyed and the
  // builder runs again.
  void RequestReload() { reloadRequested_ = true; }
  // How many times the scene has been loaded, reloads included.
  std::uint64_t LoadCount() const { return loadCount_; }
  // Goes up whenever objects have been freed.
  std::uint64_t FreeCount() const { return freeCount_; }
  // Goes up whenever a component is added or freed.
  std::uint64_t ComponentChanges() const { return componentChanges_; }
  // Goes up whenever an object or a component may have come into play or left it: activations,
  // enablings, moves in the hierarchy and destructions.
  std::uint64_t PlayChanges() const { return livenessChanges_ + destructions_; }
  // Goes up whenever a component joins an object other than the one made last: while it stays,
  // the objects made before any point have the components they had then, but for those freed.
  std::uint64_t LateJoins() const { return lateJoins_; }

  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindComponent() const;
  template <class T>
  std::vector<T*> FindComponents() const;
  // In the order they were made.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  // One watcher at a time (nullptr for none); it is told at once of the components already here.
  void Watch(SceneWatcher* watcher);

  // Frame-loop phases, host only.
  void RunPhysicsStepHooks();
  void RunFirstFrameHooks();
  void RunFrameHooks();
  void RunAfterFrameHooks();
  void EndFrame();

 private:
  friend class Component;
  friend class GameObject;
  void NoteLivenessChange() { ++livenessChanges_; }
  void Register(Component& component);
  GameObject& CopyTree(const GameObject& original, GameObject* parent);
  void RunCreationHooks(std::vector<Component*> components);
  void Create(Component& component);
  // The objects' components, in creation order, once their hooks have run.
  std::vector<Component*> RunDestructionHooks(const std::vector<GameObject*>& objects);
  static std::vector<Component*> ComponentsInOrder(const std::vector<GameObject*>& objects);
  void DestroyPending();
  void ApplyOriginShift();
  // The components whose class has one hook, in creation order, with the places of those that
  // were live and past their first frame as of `checkedAt`, a WalkStamp().
  struct HookList {
    std::vector<Component*> components;
    std::vector<std::size_t> due;
    std::uint64_t checkedAt = ~std::uint64_t{0};
  };
  // Goes up with anything that can change whom the hook walks call: what is in play, the
  // components there are, the first frames had.
  std::uint64_t WalkStamp() const { return PlayChanges() + componentChanges_ + firstFramesHad_; }
  template <class Hook>
  void ForEachLive(HookList& list, Hook hook);

  Services& services_;
  SceneWatcher* watcher_ = nullptr;
  Builder builder_;
  int deferCreation_ = 0;  // while building or copying, creation hooks wait
  bool reloadRequested_ = false;
  std::uint64_t loadCount_ = 0;
  std::uint64_t freeCount_ = 0;
  std::uint64_t lastSerial_ = 0;
  std::uint64_t lastOrder_ = 0;
  std::uint64_t componentChanges_ = 0;
  std::uint64_t livenessChanges_ = 0;  // activations, enablings and moves in the hierarchy
  std::uint64_t destructions_ = 0;
  std::uint64_t lateJoins_ = 0;
  std::uint64_t creations_ = 0;
  std::uint64_t changesSeenByFirstFrames_ = ~std::uint64_t{0};
  Vector3 pendingShift_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  HookList stepHooked_;
  HookList frameHooked_;
  HookList afterFrameHooked_;
  std::uint64_t firstFramesHad_ = 0;
  std::vector<Component*> awaitingCreate_;
  // Created and still to have their first frame, in creation order, so that a frame need not
  // look at them all; with the count of changes to what is in play when last seen out of it.
  struct AwaitingFirstFrame {
    std::uint64_t order;
    std::uint64_t outOfPlayAt;
    Component* component;
  };
  std::vector<AwaitingFirstFrame> awaitingFirstFrame_;
  // The count of changes to what is in play when a first-frame pass last looked at every one of
  // those left, and the first order created since.
  std::uint64_t outOfPlaySeenAt_ = ~std::uint64_t{0};
  std::uint64_t firstUnseenOrder_ = ~std::uint64_t{0};
  std::vector<GameObject*> pendingDestroy_;
  struct DelayedDestroy {
    GameObject* object;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
};

template <class T>
T* Scene::FindComponent() const {
  for (Component* component : components_) {
    if (auto* match = ComponentCast<T>(component); match && !component->Object().IsDestroyed()) {
      return match;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents() const {
  std::vector<T*> found;
  for (Component* component : components_) {
    if (auto* match = ComponentCast<T>(component); match && !component->Object().IsDestroyed()) {
      found.push_back(match);
    }
  }
  return found;
}

}  // namespace rollway
