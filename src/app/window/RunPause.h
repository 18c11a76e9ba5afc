#pragma once

namespace rollway {

class Scene;

// Pauses a run as the pause button does: clicks the live, interactable button on an object
// named "Pause". Does nothing when the run is not playing (time scale 0) or there is none.
void PauseRunLikeThePauseButton(Scene& scene, float timeScale);

}  // namespace rollway
