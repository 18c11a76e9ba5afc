#pragma once

namespace rollway {

class GameObject;

// Keeps `object` level with the ball along the track, z only: its height and side stay put.
void CarryAlong(GameObject& object, GameObject& ball);

}  // namespace rollway
