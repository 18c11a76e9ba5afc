#pragma once

namespace rollway {

class GameObject;
class Scene;

// The ball: tag "Player", a sphere collider, a rigid body and its PlayerManager.
GameObject& BuildBall(Scene& scene);

}  // namespace rollway
