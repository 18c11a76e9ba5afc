#pragma once

#include <vector>

namespace rollway {

class Scene;

// Builds the game scene: its objects, their components and configured values.
void BuildSceneZero(Scene& scene);

// Each makes one group of scene 0's assets, once per process and under its own guard: a host
// may have them made on worker threads while it opens its window, and the build takes them as
// they are or waits for what is still being made.
std::vector<void (*)()> SceneZeroAssetMakers();
// The same for pictures that the first frame does not need: a host may have them made on worker
// threads once it is shown, so that the screen showing them opens without drawing them first.
std::vector<void (*)()> SceneZeroLaterAssetMakers();

}  // namespace rollway
