/*
 * Answers a Player-tagged object's entry: with 1 attempt left it drops to 0 and the ball respawns,
 * and the next entry publishes GameOver.
 */
#include "gameplay/DeathZone.h"

#include "core/EventManager.h"
#include "gameplay/PlayerManager.h"
#include "platform/GameObject.h"

namespace rollway {

void DeathZone::OnTriggerEnter(const Contact& other) {
  if (other.Tag() != "Player") return;
  auto* ball = other.object->GetComponent<PlayerManager>();
  if (ball != nullptr && ball->attempts > 0.0f) {
    ball->attempts -= 1.0f;
    ball->Respawn();
  } else {
    EventManager::GameOver.Publish();
  }
}

}  // namespace rollway
