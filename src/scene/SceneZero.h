#pragma once

namespace rollway {

class Scene;

// Builds the game scene: its objects, their components and configured values.
void BuildSceneZero(Scene& scene);

}  // namespace rollway
