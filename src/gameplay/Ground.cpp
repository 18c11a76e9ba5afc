/*
 * Moves a track piece forward whenever the ball gets far enough past it.
 */
#include "gameplay/Ground.h"

#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace rollway {

void Ground::OnCreate() { lenght_ = Object().GetComponent<Collider>()->WorldBounds().Size().z; }

void Ground::OnFrame() {
  const Vector3 ball = player->Position();
  const Vector3 piece = Object().Position();
  // With length 30, a piece at 0 jumps to 20 when the ball reaches 10.
  if (ball.z >= piece.z + lenght_ / 3.0f) {
    Object().SetPosition({piece.x, piece.y, ball.z + lenght_ / 3.0f});
  }
}

}  // namespace rollway
