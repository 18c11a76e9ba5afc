#pragma once

namespace rollway {

class Component;

// Follows the scene's components as they join it and as they are freed, in the scene's own
// order: for a tool that would otherwise search the whole scene every frame.
class SceneWatcher {
 public:
  // As the component is added to the scene, before its creation hook.
  virtual void Joined(Component& component) = 0;
  // Just before the component is freed, after its destruction hook.
  virtual void Leaving(Component& component) = 0;

 protected:
  ~SceneWatcher() = default;
};

}  // namespace rollway
