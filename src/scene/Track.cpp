#include "scene/Track.h"

#include "gameplay/DeathZone.h"
#include "gameplay/Destroyer.h"
#include "gameplay/FolowTarget.h"
#include "gameplay/Ground.h"
#include "platform/Collider.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"
#include "scene/CarryAlong.h"
#include "scene/Tuning.h"

namespace rollway {
namespace {

GameObject& Box(Scene& scene, const char* name, Vector3 position, Vector3 size, bool trigger) {
  GameObject& object = scene.CreateObject(name);
  object.SetPosition(position);
  auto& collider = object.AddComponent<Collider>();
  collider.SetSize(size);
  collider.SetTrigger(trigger);
  return object;
}

}  // namespace

void BuildTrack(Scene& scene, GameObject& ball) {
  using namespace tuning;
  // Each stretch is one collider: a ball rolling over adjoining tiles is kicked up at every seam.
  GameObject& ground = Box(scene, "Ground", {0.0f, -0.5f, kTrackLength / 3.0f},
                           {kTrackWidth, 1.0f, kTrackLength}, false);
  ground.SetTag("Ground");
  ground.AddComponent<Ground>().player = &ball;

  const float wallX = kTrackWidth * 0.5f + kWallThickness * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = Box(scene, side < 0.0f ? "Left Wall" : "Right Wall",
                           {side * wallX, kWallHeight * 0.5f, kTrackLength / 3.0f},
                           {kWallThickness, kWallHeight, kTrackLength}, false);
    wall.SetTag("Wall");
    wall.AddComponent<Ground>().player = &ball;
  }

  GameObject& deathZone = Box(scene, "DeathZone", {0.0f, kDeathZoneDepth, 0.0f},
                              {200.0f, 2.0f, kTrackLength * 2.0f}, true);
  deathZone.AddComponent<DeathZone>();
  // Sideways too: a ball thrown far over a wall at speed still falls into it.
  auto& under = deathZone.AddComponent<FolowTarget>();
  under.target = &ball;
  under.lockY = true;

  GameObject& destroyer =
      Box(scene, "Destroyer", {0.0f, 0.0f, -kDestroyerBehind}, {200.0f, 200.0f, 2.0f}, true);
  // Kinematic, so that its moves are swept: at speed it jumps further than a piece is deep.
  auto& carried = destroyer.AddComponent<RigidBody>();
  carried.isKinematic = true;
  carried.useGravity = false;
  auto& cleanUp = destroyer.AddComponent<Destroyer>();
  cleanUp.indestructible = {&ground, scene.Find("Left Wall"), scene.Find("Right Wall"), &deathZone,
                            &ball};
  CarryAlong(destroyer, ball);
}

}  // namespace rollway
