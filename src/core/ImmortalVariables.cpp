#include "core/ImmortalVariables.h"

#include "platform/Scene.h"

namespace rollway {

void ImmortalVariables::OnCreate() {
  SceneGraph().MarkSurvivesLoad(Object());
  if (instance != nullptr) {
    SceneGraph().Destroy(Object());
    return;
  }
  instance = this;
}

void ImmortalVariables::OnDestroy() {
  // Only the host's shutdown destroys the survivor; never leave a dangling instance behind.
  if (instance == this) instance = nullptr;
}

}  // namespace rollway
