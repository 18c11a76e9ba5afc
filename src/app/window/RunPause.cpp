/*
 * Pauses by clicking the first usable button among the scene's objects.
 */
#include "app/window/RunPause.h"

#include "platform/Button.h"
#include "platform/Scene.h"

namespace rollway {

void PauseRunLikeThePauseButton(Scene& scene, float timeScale) {
  if (timeScale == 0.0f) return;
  for (const auto& object : scene.Objects()) {
    if (object->Name() != "Pause" || object->IsDestroyed()) continue;
    Button* button = object->GetComponent<Button>();
    // A match that fails here leaves the search running for another of that name.
    if (button != nullptr && button->IsLive() && button->interactable) {
      button->Click();
      return;
    }
  }
}

}  // namespace rollway
