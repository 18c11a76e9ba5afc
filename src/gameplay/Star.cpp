/*
 * Moves a taken star towards the player: creation records the starting pose, the first player
 * contact stores the target, and later frames blend between the two.
 */
#include "gameplay/Star.h"

#include <algorithm>

#include "core/EventManager.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/MathUtil.h"
#include "platform/Scene.h"

namespace rollway {

void Star::OnCreate() {
  origPos_ = Object().Position();
  origScale_ = Object().LocalScale();
}

void Star::OnTriggerEnter(const Contact& other) {
  if (other.Tag() == "Player" && !IsTaken()) {
    EventManager::StarTaken.Publish();
    player_ = other.object;
    // Removal waits for the longer time: with 0.2 and 0.5 it comes after 0.5 seconds, so neither
    // blend is cut off.
    SceneGraph().Destroy(Object(), std::max(scaleTime, moveTime));
  }
  if (other.Name().find("Obstacle") != std::string::npos && !other.isTrigger) {
    SceneGraph().Destroy(Object());
  }
}

void Star::OnFrame() {
  if (!IsTaken()) return;
  timePassed_ += Time().DeltaTime();
  Object().SetPosition(Lerp(origPos_, player_->Position(), timePassed_ / moveTime));
  Object().SetLocalScale(Lerp(origScale_, Vector3::Zero(), timePassed_ / scaleTime));
}

}  // namespace rollway
