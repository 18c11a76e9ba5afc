/*
 * Gives an already built scene its look: meshes and materials for the ball, track and walls, then
 * the camera, light, colour and scroll animations, and sky particles. BuildSceneLook runs the
 * steps. DrawSurfaces finds the track pieces and walls by tag, so they must exist beforehand, and
 * the materials it returns are the ones BuildAnimations drives. The camera and the particles are
 * placed relative to the ball and then follow it.
 */
#include "scene/SceneLook.h"

#include "gameplay/FolowTarget.h"
#include "gameplay/PlayerManager.h"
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
#include "scene/CarryAlong.h"
#include "scene/Tuning.h"
#include "scene/assets/GameAssets.h"
#include "scene/assets/Palette.h"
#include "store/BackgroundParticle.h"
#include "store/GroundDetail.h"
#include "store/WallDetail.h"

namespace rollway {
namespace {

// Behind and above the ball, looking down the track.
constexpr Vector3 kCameraOffset{0.0f, 4.4f, -8.0f};
// The ball lies about 29 degrees below the camera's horizontal (4.4 down over 8 ahead), so a pitch
// of 17 leaves it some 12 degrees under the centre of the view.
constexpr float kCameraPitch = 17.0f;

// Reuses a MeshRenderer the object already has, as the ball does from BuildBall, instead of adding
// a second. The MeshFilter is added every time, so call this once per object.
void Draw(GameObject& object, const MeshPtr& mesh, const MaterialPtr& material) {
  object.AddComponent<MeshFilter>().mesh = mesh;
  MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (renderer == nullptr) renderer = &object.AddComponent<MeshRenderer>();
  renderer->material = material;
}

void BuildCamera(Scene& scene, GameObject& ball) {
  GameObject& object = scene.CreateObject("Main Camera");
  // With x and y locked in the follow below, the camera's side and height are settled here, from
  // where the ball stands at build time.
  object.SetPosition(ball.Position() + kCameraOffset);
  object.SetRotation(Quaternion::AngleAxis(kCameraPitch, {1.0f, 0.0f, 0.0f}));
  auto& camera = object.AddComponent<Camera>();
  camera.backgroundColor = palette::kDuskPurple;
  camera.fieldOfView = 64.0f;
  camera.nearClipPlane = 0.3f;
  // Lies beyond fogEnd, so distant objects are fully fogged before the far plane cuts them off.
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
  // The right-hand rotation applies first: the light is tilted 52 degrees down, then turned 25
  // degrees about the vertical, which leaves the tilt unchanged.
  object.SetRotation(Quaternion::AngleAxis(-25.0f, {0.0f, 1.0f, 0.0f}) *
                     Quaternion::AngleAxis(52.0f, {1.0f, 0.0f, 0.0f}));
  auto& light = object.AddComponent<Light>();
  light.color = palette::kSunlight;
  light.intensity = 0.85f;
  light.ambient = palette::kAmbient;
}

// The materials this scene's track pieces and walls draw with: instances made at build, one
// per track piece and one that both walls share (so they stay alike), so that a chosen skin
// changes this scene's copies only and the animations below animate the very same ones.
struct Surfaces {
  std::vector<MaterialPtr> track;
  MaterialPtr walls;
};

Surfaces DrawSurfaces(Scene& scene, const GameAssets& assets) {
  Surfaces made;
  made.walls = std::make_shared<Material>(*assets.wallMaterial);
  made.walls->name += " (Instance)";
  for (const auto& object : scene.Objects()) {
    // Objects with neither tag are passed over. The loop adds components only; creating objects
    // here could disturb the list being walked.
    if (object->Tag() == "Ground") {
      Draw(*object, assets.track, assets.trackMaterial);
      // Has to follow Draw, which sets the shared track material that this piece's own instance is
      // made from.
      made.track.push_back(object->GetComponent<MeshRenderer>()->OwnMaterial());
      object->AddComponent<GroundDetail>().skins = assets.trackSkins;
    } else if (object->Tag() == "Wall") {
      Draw(*object, assets.wall, made.walls);
      object->AddComponent<WallDetail>().skins = assets.wallSkins;
    }
  }
  return made;
}

void BuildAnimations(Scene& scene, const Surfaces& surfaces) {
  GameObject& object = scene.CreateObject("Material Animations");
  auto& colors = object.AddComponent<ColorManager>();
  auto& scroll = object.AddComponent<TrailScroll>();
  // Light bands race backwards along the walls; the track drifts back slowly under the ball.
  colors.items.emplace_back(surfaces.walls,
                            std::vector{palette::kWallTeal, palette::kWallMint, palette::kWallSky});
  // `materials` and `speed` are filled in pairs, so an entry added to one needs its partner in the
  // other. The walls share one material and so get a single entry, however many there are.
  scroll.materials.push_back(surfaces.walls);
  scroll.speed.push_back({-0.6f, 0.0f});
  for (const MaterialPtr& track : surfaces.track) {
    colors.items.emplace_back(
        track, std::vector{palette::kTrackIndigo, palette::kTrackViolet, palette::kTrackOcean});
    scroll.materials.push_back(track);
    scroll.speed.push_back({0.0f, 0.12f});
  }
  colors.changeTime = 15.0f;
  colors.smoothTime = 3.0f;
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
  // Matches the emission at its fullest: 14 particles a second, each living at most 10 seconds,
  // gives 140 alive at once.
  particles.maxParticles = 140;
  particles.spinSpeed = 45.0f;
  auto& renderer = object.AddComponent<ParticleRenderer>();
  // front() needs at least one particle skin; the same holds for the ball skins in BuildSceneLook.
  renderer.mesh = assets.particleSkins.front();
  renderer.material = assets.particleMaterial;
  object.AddComponent<BackgroundParticle>().meshes = assets.particleSkins;
  CarryAlong(object, ball);
}

}  // namespace

// The ball must already carry its PlayerManager, because the pointer is used without a check. The
// ball starts with the first skin's material, and the full list goes to the PlayerManager.
void BuildSceneLook(Scene& scene, GameObject& ball) {
  const GameAssets& assets = GetGameAssets();
  Draw(ball, assets.ball, assets.ballSkins.front());
  ball.GetComponent<PlayerManager>()->skins = assets.ballSkins;
  const Surfaces surfaces = DrawSurfaces(scene, assets);
  BuildCamera(scene, ball);
  BuildLight(scene);
  BuildAnimations(scene, surfaces);
  BuildSkyParticles(scene, ball, assets);
}

}  // namespace rollway
