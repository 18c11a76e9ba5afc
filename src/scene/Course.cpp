#include "scene/Course.h"

#include <cmath>
#include <optional>
#include <string>

#include "gameplay/Obstacle.h"
#include "gameplay/Rotation.h"
#include "gameplay/Spawner.h"
#include "gameplay/Star.h"
#include "gameplay/Transformation.h"
#include "platform/Collider.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "scene/CarryAlong.h"
#include "scene/CourseLook.h"
#include "scene/Tuning.h"

namespace rollway {
namespace {

using namespace tuning;

constexpr Vector3 kBlock{1.6f, 1.2f, 1.2f};

// A pass volume spans the whole track, so passing beside an obstacle counts too. It lies behind
// the solid body, a ball's width clear of it, so a ball inside it can no longer run into the
// body; and it is the obstacle's first collider, centred on it, so a hit obstacle dropping by
// its height takes it below the track.
constexpr float kPassWidth = kTrackWidth * 2.0f;
constexpr float kPassDepth = 0.6f;
constexpr float kPassTop = 2.7f;  // above the track: a ball jumping the obstacle still counts
constexpr float kPassClearance = 2.0f * kBallRadius + 0.05f;

class TemplateMaker {
 public:
  TemplateMaker(Scene& scene, const CourseLook& look) : scene_(scene), look_(look) {}

  // A piece root. Its collider lies far below the track, out of the ball's way, so that the
  // clean-up zone removes the whole piece with its children.
  GameObject& Piece(const std::string& name, float length) {
    GameObject& root = scene_.CreateTemplate(name);
    auto& handle = root.AddComponent<Collider>();
    handle.SetCenter({0.0f, -50.0f, length * 0.5f});
    handle.SetSize({1.0f, 1.0f, length});
    return root;
  }

  // A solid block that costs an attempt, with its pass volume. `smallest` is the least scale
  // an animation gives it (its own scale when none does), so the volume always spans the track.
  GameObject& Block(GameObject& piece, const std::string& name, Vector3 at, Vector3 size,
                    std::optional<Vector3> smallest = std::nullopt) {
    GameObject& block = scene_.CreateObject("Obstacle " + name, &piece);
    block.SetLocalPosition(at);
    block.SetLocalScale(size);
    const Vector3 least = smallest.value_or(size);
    PassVolume(block, least, size.z * 0.5f, false);
    block.AddComponent<Collider>();  // unit box, scaled by the object
    Draw(block, look_.obstacleSkins.empty() ? nullptr : look_.obstacleSkins.front(),
         look_.obstacleMaterial);
    block.AddComponent<Obstacle>().meshes = look_.obstacleSkins;
    return block;
  }

  // A bar spinning about its middle; its pass volume keeps still behind the circle it sweeps.
  GameObject& Bar(GameObject& piece, Vector3 at, float length, float degreesPerFrame) {
    constexpr Vector3 kSection{0.5f, 0.5f, 0.5f};
    GameObject& bar = scene_.CreateObject("Obstacle Bar", &piece);
    bar.SetLocalPosition(at);
    const float sweep = std::hypot(length, kSection.z) * 0.5f;
    PassVolume(bar, {1.0f, 1.0f, 1.0f}, sweep, true);
    bar.AddComponent<Collider>().SetSize({length, kSection.y, kSection.z});
    // It keeps its shape and takes the chosen skin's look.
    Draw(bar, look_.barSkins.empty() ? nullptr : look_.barSkins.front(), look_.obstacleMaterial);
    bar.AddComponent<Obstacle>().meshes = look_.barSkins;
    auto& spin = bar.AddComponent<Rotation>();
    spin.speed = degreesPerFrame;
    spin.randomSide = true;
    return bar;
  }

  void Star(GameObject& piece, Vector3 at) {
    GameObject& star = scene_.CreateObject("Star", &piece);
    star.SetLocalPosition(at);
    auto& volume = star.AddComponent<Collider>();
    volume.SetShape(ColliderShape::Sphere);
    volume.SetRadius(0.55f);
    volume.SetTrigger(true);
    Draw(star, look_.star, look_.starMaterial);
    auto& pickup = star.AddComponent<rollway::Star>();
    pickup.scaleTime = 0.35f;
    pickup.moveTime = 0.25f;
    auto& spin = star.AddComponent<Rotation>();
    spin.speed = 3.0f;
  }

  void StarLine(GameObject& piece, float x, float y, int count, float fromZ, float spacing) {
    for (int i = 0; i < count; ++i) Star(piece, {x, y, fromZ + spacing * static_cast<float>(i)});
  }

 private:
  // `back` is how far the obstacle's body reaches behind its centre; `scale` the object's
  // least scale, which the volume's size is divided by.
  static void PassVolume(GameObject& obstacle, Vector3 scale, float back, bool keepsWorldAxes) {
    const float height = 2.0f * (kPassTop - obstacle.LocalPosition().y);
    auto& pass = obstacle.AddComponent<Collider>();
    pass.SetTrigger(true);
    pass.SetKeepsWorldAxes(keepsWorldAxes);
    pass.SetCenter({0.0f, 0.0f, (back + kPassClearance + kPassDepth * 0.5f) / scale.z});
    pass.SetSize({kPassWidth / scale.x, height / scale.y, kPassDepth / scale.z});
  }

  static void Draw(GameObject& object, MeshPtr mesh, MaterialPtr material) {
    object.AddComponent<MeshFilter>().mesh = std::move(mesh);
    object.AddComponent<MeshRenderer>().material = std::move(material);
  }

  Scene& scene_;
  const CourseLook& look_;
};

Transformation& Slide(GameObject& object, Vector3 from, Vector3 to, float seconds) {
  auto& motion = object.AddComponent<Transformation>();
  motion.startPos = from;
  motion.endPos = to;
  motion.time = seconds;
  motion.randomStartPos = true;
  return motion;
}

std::vector<GameObject*> MakeTemplates(Scene& scene, const CourseLook& look) {
  TemplateMaker make(scene, look);
  const float y = kBlock.y * 0.5f;
  std::vector<GameObject*> templates;

  GameObject& still = make.Piece("Still Block", 4.0f);
  make.Block(still, "Block", {0, y, 2}, kBlock);
  make.Star(still, {0, 2.6f, 2});  // over the block: a reward for jumping it
  templates.push_back(&still);

  GameObject& twin = make.Piece("Twin Blocks", 4.0f);
  // Side by side with a gap wider than the ball: one touch can only ever be on one of them.
  constexpr Vector3 kTwin{0.9f, kBlock.y, kBlock.z};
  constexpr float kTwinGap = 2.0f * kBallRadius + 0.2f;
  const float twinX = (kTwin.x + kTwinGap) * 0.5f;
  make.Block(twin, "Left", {-twinX, y, 2}, kTwin);
  make.Block(twin, "Right", {twinX, y, 2}, kTwin);
  templates.push_back(&twin);

  GameObject& sliding = make.Piece("Sliding Block", 4.0f);
  GameObject& slider = make.Block(sliding, "Slider", {0, y, 2}, kBlock);
  Slide(slider, {-1.5f, y, 2}, {1.5f, y, 2}, 1.4f);
  templates.push_back(&sliding);

  GameObject& pulsing = make.Piece("Pulsing Block", 4.0f);
  // It rises with its height, so that its underside stays on the track.
  constexpr Vector3 kSmall{1.0f, 0.6f, 1.0f};
  constexpr Vector3 kLarge{2.0f, 1.4f, 1.0f};
  GameObject& pulse = make.Block(pulsing, "Pulse", {0, kSmall.y * 0.5f, 2}, kSmall, kSmall);
  auto& breathe = Slide(pulse, {0, kSmall.y * 0.5f, 2}, {0, kLarge.y * 0.5f, 2}, 0.9f);
  breathe.scaleStart = kSmall;
  breathe.scaleEnd = kLarge;
  templates.push_back(&pulsing);

  GameObject& bar = make.Piece("Spinning Bar", 4.0f);
  make.Bar(bar, {0, 0.45f, 2}, 3.4f, 2.5f);
  templates.push_back(&bar);

  GameObject& line = make.Piece("Star Line", 12.0f);
  make.StarLine(line, 0, 0.8f, 5, 1, 2.5f);
  templates.push_back(&line);

  GameObject& arc = make.Piece("Star Arc", 10.0f);
  make.Block(arc, "Low Block", {0, 0.4f, 5}, {1.6f, 0.8f, 1.0f});
  const float heights[] = {0.9f, 1.8f, 2.4f, 1.8f, 0.9f};
  for (int i = 0; i < 5; ++i) make.Star(arc, {0, heights[i], 2.0f + 1.5f * static_cast<float>(i)});
  templates.push_back(&arc);

  GameObject& slalom = make.Piece("Slalom", 10.0f);
  make.Block(slalom, "First", {-kLaneSpacing * 0.5f, y, 2}, kBlock);
  make.StarLine(slalom, kLaneSpacing * 0.5f, 0.8f, 3, 1, 1.5f);
  make.Block(slalom, "Second", {kLaneSpacing * 0.5f, y, 8}, kBlock);
  templates.push_back(&slalom);

  return templates;
}

}  // namespace

void BuildCourse(Scene& scene, GameObject& ball, const CourseLook& look) {
  std::vector<GameObject*> roots;
  for (float x : {-kLaneSpacing, 0.0f, kLaneSpacing}) {
    GameObject& lane = scene.CreateObject("Lane " + std::to_string(static_cast<int>(x)));
    lane.SetPosition({x, 0.0f, 0.0f});
    roots.push_back(&lane);
  }

  GameObject& spawnerObject = scene.CreateObject("Spawner");
  spawnerObject.SetPosition({0.0f, 0.0f, kCourseAhead});
  auto& spawner = spawnerObject.AddComponent<Spawner>();
  spawner.templates = MakeTemplates(scene, look);
  spawner.step = kCourseStep;
  spawner.roots = roots;
  CarryAlong(spawnerObject, ball);
}

}  // namespace rollway
