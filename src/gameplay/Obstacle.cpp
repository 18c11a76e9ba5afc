/*
 * Handles the ball's collision with an obstacle and its passing by. A hit spends an attempt and
 * sinks the obstacle, or, with none left, publishes GameOver and leaves the sinking to the next
 * Resume. Leaving the trigger publishes ObstaclePassed, which speeds up the ball.
 */
#include "gameplay/Obstacle.h"

#include "core/EventManager.h"
#include "core/PrefsManager.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/Transformation.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/MeshFilter.h"
#include "platform/Preferences.h"
#include "store/SkinAt.h"

namespace rollway {

void Obstacle::OnCreate() {
  EventManager::ObstacleSkinChanged.Subscribe(ROLLWAY_CALLBACK(ChangeSkin));
}

void Obstacle::OnFirstFrame() { ChangeSkin(); }

void Obstacle::OnDestroy() {
  // The events outlive the scene, so a callback left behind would point at a destroyed obstacle.
  // Without a fatal hit there is nothing to remove, and Unsubscribe then leaves the list alone.
  EventManager::Resume.Unsubscribe(ROLLWAY_CALLBACK(HideObstacle));
  EventManager::ObstacleSkinChanged.Unsubscribe(ROLLWAY_CALLBACK(ChangeSkin));
}

void Obstacle::ChangeSkin() {
  const std::int32_t skin = Prefs().GetInt(PrefsManager::SKIN_OBSTACLE, 0);
  // The stored number comes from disk: one outside the list, negative included, is ignored.
  MeshPtr mesh = SkinAt(meshes, skin);
  if (!mesh) return;
  if (auto* filter = Object().GetComponent<MeshFilter>()) filter->mesh = std::move(mesh);
}

void Obstacle::OnContactBegin(const Contact& other) {
  if (other.Tag() != "Player") return;
  auto* ball = other.object->GetComponent<PlayerManager>();
  if (ball != nullptr && ball->attempts > 0.0f) {
    ball->attempts -= 1.0f;
    HideObstacle();
    return;
  }
  EventManager::GameOver.Publish();
  EventManager::Resume.Subscribe(ROLLWAY_CALLBACK(HideObstacle));
}

void Obstacle::HideObstacle() {
  if (auto* motion = Object().GetComponent<Transformation>()) motion->SetEnabled(false);
  const float height = Object().GetComponent<Collider>()->WorldBounds().Size().y;
  const Vector3 p = Object().Position();
  // Sinks it by more than its own height: a height of 2 puts it at y = -3, with x and z kept.
  Object().SetPosition({p.x, -1.0f - height, p.z});
}

void Obstacle::OnTriggerExit(const Contact& other) {
  // The flag keeps a second exit from announcing the same obstacle again.
  if (other.Tag() == "Player" && !isPassed_) {
    isPassed_ = true;
    EventManager::ObstaclePassed.Publish();
  }
}

}  // namespace rollway
