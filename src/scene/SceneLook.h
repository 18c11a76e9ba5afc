#pragma once

namespace rollway {

class GameObject;
class Scene;

// What the player sees of the world: the ball's, track's and walls' looks, the camera behind
// the ball with its background, the light, the colour and texture animations, and the
// particles in the sky. Runs after the ball and the track are built.
void BuildSceneLook(Scene& scene, GameObject& ball);

}  // namespace rollway
