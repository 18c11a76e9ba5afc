#pragma once

#include <vector>

namespace rollway {

class GameObject;
class Scene;
struct CourseLook;

// The course templates, the lane roots and the spawner carried ahead of the ball.
void BuildCourse(Scene& scene, GameObject& ball, const CourseLook& look);

}  // namespace rollway
