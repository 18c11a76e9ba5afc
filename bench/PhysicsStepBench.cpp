// One physics step of a scene shaped like a run: the ball on one long ground piece between two
// curbs, forty blocks and stars ahead, the fall-off and clean-up zones carried along.

#include <string>

#include <benchmark/benchmark.h>

#include "host/physics/BulletWorld.h"
#include "platform/Clock.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/RigidBody.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using namespace rollway;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kLength = 240.0f;

GameObject& Box(Scene& scene, const std::string& name, Vector3 at, Vector3 size, bool trigger) {
  GameObject& object = scene.CreateObject(name);
  object.SetPosition(at);
  auto& collider = object.AddComponent<Collider>();
  collider.SetSize(size);
  collider.SetTrigger(trigger);
  return object;
}

// state.range(0): the ball's speed in units per second.
void BM_PhysicsStep(benchmark::State& state) {
  const float speed = float(state.range(0));
  Clock clock;
  Services services;
  services.clock = &clock;
  Scene scene(services);
  BulletWorld physics(scene);
  services.physics = &physics;

  Box(scene, "Ground", {0.0f, -0.5f, kLength / 3.0f}, {7.0f, 1.0f, kLength}, false);
  Box(scene, "Left Wall", {-3.7f, 0.3f, kLength / 3.0f}, {0.4f, 0.6f, kLength}, false);
  Box(scene, "Right Wall", {3.7f, 0.3f, kLength / 3.0f}, {0.4f, 0.6f, kLength}, false);
  GameObject& deathZone =
      Box(scene, "DeathZone", {0.0f, -6.0f, 0.0f}, {200.0f, 2.0f, 2.0f * kLength}, true);
  GameObject& destroyer =
      Box(scene, "Destroyer", {0.0f, 0.0f, -20.0f}, {200.0f, 200.0f, 2.0f}, true);
  // Blocks on the outer lanes, stars on the middle one, where the ball runs.
  for (int i = 0; i < 40; ++i) {
    const float z = 10.0f + 3.5f * float(i);
    if (i % 2 == 0) {
      Box(scene, "Block " + std::to_string(i), {i % 4 == 0 ? -2.0f : 2.0f, 0.5f, z},
          {1.0f, 1.0f, 1.0f}, false);
    } else {
      Box(scene, "Star " + std::to_string(i), {0.0f, 0.5f, z}, {0.6f, 0.6f, 0.6f}, true);
    }
  }
  GameObject& ball = scene.CreateObject("Ball");
  ball.SetPosition({0.0f, 0.5f, 0.0f});
  auto& collider = ball.AddComponent<Collider>();
  collider.SetShape(ColliderShape::Sphere);
  auto& body = ball.AddComponent<RigidBody>();
  body.continuousCollision = true;
  body.SetVelocity({0.0f, 0.0f, speed});

  for (auto _ : state) {
    physics.Step(kStep);
    const Vector3 at = ball.Position();
    deathZone.SetPosition({0.0f, -6.0f, at.z});
    destroyer.SetPosition({0.0f, 0.0f, at.z - 20.0f});
    if (at.z > 150.0f) {
      ball.SetPosition({0.0f, 0.5f, 0.0f});
      body.SetVelocity({0.0f, 0.0f, speed});
    }
  }
  state.SetLabel(std::to_string(physics.BodyCount()) + " bodies");
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
