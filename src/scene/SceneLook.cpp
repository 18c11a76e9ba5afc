#include "scene/SceneLook.h"

#include "gameplay/FolowTarget.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "presentation/BackgroundColor.h"
#include "presentation/ColorManager.h"
#include "presentation/TrackFraming.h"
#include "presentation/TrailScroll.h"
#include "scene/Tuning.h"
#include "scene/assets/GameAssets.h"
#include "scene/assets/Palette.h"

namespace rollway {
namespace {

// Behind and above the ball, looking down the track.
constexpr Vector3 kCameraOffset{0.0f, 4.4f, -8.0f};
constexpr float kCameraPitch = 17.0f;

void Draw(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  object.AddComponent<MeshFilter>().mesh = mesh;
  MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (renderer == nullptr) renderer = &object.AddComponent<MeshRenderer>();
  renderer->material = material;
}

void BuildCamera(Scene& scene, GameObject& ball) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.SetPosition(ball.Position() + kCameraOffset);
  object.SetRotation(Quaternion::AngleAxis(kCameraPitch, {1.0f, 0.0f, 0.0f}));
  auto& camera = object.AddComponent<Camera>();
  camera.backgroundColor = palette::kDuskPurple;
  camera.fieldOfView = 64.0f;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 170.0f;
  camera.fogStart = 35.0f;
  camera.fogEnd = 150.0f;
  auto& follow = object.AddComponent<FolowTarget>();
  follow.target = &ball;
  follow.lockX = true;  // steering does not swing the view
  follow.lockY = true;  // nor does a jump or a fall off the track
  follow.damping = 0.08f;
  // Both walls and a ball jumping beside either of them, at any window shape.
  auto& framing = object.AddComponent<TrackFraming>();
  framing.target = &ball;
  framing.halfWidth = tuning::kTrackWidth * 0.5f + tuning::kWallThickness + 0.1f;
  framing.lowest = 0.0f;
  framing.highest = 2.7f;
  framing.reach = tuning::kBallRadius;
  framing.minFieldOfView = 60.0f;
  auto& background = object.AddComponent<BackgroundColor>();
  background.colors = {palette::kDuskPurple, palette::kDuskTeal, palette::kDuskRose,
                       palette::kDuskBlue};
  background.changeTime = 12.0f;
  background.smoothTime = 4.0f;
}

void BuildLight(Scene& scene) {
  GameObject& object = scene.CreateObject("Directional Light");
  object.SetRotation(Quaternion::AngleAxis(-25.0f, {0.0f, 1.0f, 0.0f}) *
                     Quaternion::AngleAxis(52.0f, {1.0f, 0.0f, 0.0f}));
  auto& light = object.AddComponent<Light>();
  light.color = palette::kSunlight;
  light.intensity = 0.85f;
  light.ambient = palette::kAmbient;
}

void BuildAnimations(Scene& scene, const GameAssets& assets) {
  GameObject& object = scene.CreateObject("Material Animations");
  auto& colors = object.AddComponent<ColorManager>();
  colors.items = {
      {assets.trackMaterial, {palette::kTrackIndigo, palette::kTrackViolet, palette::kTrackOcean}},
      {assets.wallMaterial, {palette::kWallTeal, palette::kWallMint, palette::kWallSky}},
  };
  colors.changeTime = 15.0f;
  colors.smoothTime = 3.0f;
  // Light bands race backwards along the walls.
  auto& scroll = object.AddComponent<TrailScroll>();
  scroll.materials = {assets.wallMaterial};
  scroll.speed = {{-0.6f, 0.0f}};
}

void BuildSkyParticles(Scene& scene, GameObject& ball, const GameAssets& assets) {
  GameObject& object = scene.CreateObject("Background Particles");
  object.SetPosition(ball.Position() + Vector3{0.0f, 15.0f, 70.0f});
  auto& particles = object.AddComponent<ParticleSystem>();
  particles.boxSize = {80.0f, 18.0f, 120.0f};
  particles.velocityMin = {-0.4f, -0.3f, -1.0f};
  particles.velocityMax = {0.4f, 0.6f, 1.0f};
  particles.sizeMin = 0.35f;
  particles.sizeMax = 0.9f;
  particles.lifetimeMin = 6.0f;
  particles.lifetimeMax = 10.0f;
  particles.emissionRate = 14.0f;
  particles.maxParticles = 140;
  particles.spinSpeed = 45.0f;
  auto& renderer = object.AddComponent<ParticleRenderer>();
  renderer.mesh = assets.particleSkins.front();
  renderer.material = assets.particleMaterial;
  auto& follow = object.AddComponent<FolowTarget>();
  follow.target = &ball;
  follow.lockX = true;
  follow.lockY = true;
}

}  // namespace

void BuildSceneLook(Scene& scene, GameObject& ball) {
  const GameAssets& assets = GetGameAssets();
  Draw(ball, assets.ball, assets.ballMaterial);
  Draw(*scene.Find("Ground"), assets.track, assets.trackMaterial);
  for (const char* wall : {"Left Wall", "Right Wall"}) {
    Draw(*scene.Find(wall), assets.wall, assets.wallMaterial);
  }
  BuildCamera(scene, ball);
  BuildLight(scene);
  BuildAnimations(scene, assets);
  BuildSkyParticles(scene, ball, assets);
}

}  // namespace rollway
