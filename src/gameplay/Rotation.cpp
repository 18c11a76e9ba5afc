#include "gameplay/Rotation.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace rollway {

void Rotation::OnCreate() {
  if (randomSide && Rng().Value() <= 0.5f) speed = -speed;
}

void Rotation::OnFrame() { Object().RotateLocal(Vector3::Up(), speed); }

}  // namespace rollway
