#pragma once

namespace rollway {

class GameObject;
class Scene;

// The endless track under the ball: one long ground piece, curbs on both sides, the fall-off
// zone below and the clean-up zone behind, all carried along with the ball.
void BuildTrack(Scene& scene, GameObject& ball);

}  // namespace rollway
