/*
 * Assembles the ball from a sphere collider, a rigid body and a PlayerManager, with nearly all its
 * numbers taken from the tuning constants. The MeshRenderer is added empty; BuildSceneLook gives
 * it a mesh and material afterwards.
 */
#include "scene/Ball.h"

#include "gameplay/PlayerManager.h"
#include "platform/Collider.h"
#include "platform/MeshRenderer.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"
#include "scene/Tuning.h"

namespace rollway {

GameObject& BuildBall(Scene& scene) {
  using namespace tuning;
  GameObject& ball = scene.CreateObject("Ball");
  ball.SetTag("Player");
  // The track surface is at height 0, so a centre one radius up starts the ball resting on it.
  ball.SetPosition({0.0f, kBallRadius, 0.0f});

  auto& collider = ball.AddComponent<Collider>();
  collider.SetShape(ColliderShape::Sphere);
  collider.SetRadius(kBallRadius);
  collider.SetFriction(kBallFriction);

  auto& body = ball.AddComponent<RigidBody>();
  body.mass = kBallMass;
  body.drag = kBallDrag;
  body.angularDrag = kBallAngularDrag;
  body.axisDrag = {kBallSidewaysDrag, 0.0f, 0.0f};
  // A ball rolling along x spins about z, so both get the same sideways drag.
  body.axisAngularDrag = {0.0f, 0.0f, kBallSidewaysDrag};
  body.gravityScale = kBallGravityScale;
  body.maxSpeed = kBallMaxSpeed;
  body.riseCeiling = kBallRiseCeiling;
  body.continuousCollision = true;

  ball.AddComponent<MeshRenderer>();

  auto& player = ball.AddComponent<PlayerManager>();
  player.speed = kSpeed;
  player.jump = kJump;
  player.increasingSpeedStep = kIncreasingSpeedStep;
  player.flightControl = kFlightControl;
  return ball;
}

}  // namespace rollway
