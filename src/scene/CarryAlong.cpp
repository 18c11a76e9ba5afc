/*
 * Adds a FolowTarget aimed at the ball with x and y locked, leaving z free.
 */
#include "scene/CarryAlong.h"

#include "gameplay/FolowTarget.h"
#include "platform/GameObject.h"

namespace rollway {

void CarryAlong(GameObject& object, GameObject& ball) {
  auto& follow = object.AddComponent<FolowTarget>();
  follow.target = &ball;
  follow.lockX = true;
  follow.lockY = true;
}

}  // namespace rollway
