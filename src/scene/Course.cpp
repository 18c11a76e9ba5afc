#include "scene/Course.h"

#include <string>

#include "gameplay/FolowTarget.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Rotation.h"
#include "gameplay/Spawner.h"
#include "gameplay/Star.h"
#include "gameplay/Transformation.h"
#include "platform/Collider.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "scene/CourseLook.h"
#include "scene/Tuning.h"

namespace rollway {
namespace {

using namespace tuning;

// The pass volume spans the whole track, so passing beside an obstacle counts too.
constexpr Vector3 kPassVolume{kTrackWidth * 2.0f, 8.0f, 0.6f};
constexpr Vector3 kBlock{1.6f, 1.2f, 1.2f};

class TemplateMaker {
 public:
  TemplateMaker(Scene& scene, const CourseLook& look) : scene_(scene), look_(look) {}

  // A piece root. Its collider lies far below the track, out of the ball's way, so that the
  // clean-up zone removes the whole piece with its children.
  GameObject& Piece(const std::string& name, float length) {
    GameObject& root = scene_.CreateTemplate(name);
    auto& handle = root.AddComponent<Collider>();
    handle.center = {0.0f, -50.0f, length * 0.5f};
    handle.size = {1.0f, 1.0f, length};
    return root;
  }

  // A solid block that costs an attempt, with its pass volume. The solid collider comes first:
  // its height sets how far the obstacle drops when hidden.
  GameObject& Block(GameObject& piece, const std::string& name, Vector3 at, Vector3 size) {
    GameObject& block = scene_.CreateObject("Obstacle " + name, &piece);
    block.SetLocalPosition(at);
    block.SetLocalScale(size);
    block.AddComponent<Collider>();  // unit box, scaled by the object
    auto& pass = block.AddComponent<Collider>();
    pass.isTrigger = true;
    pass.size = {kPassVolume.x / size.x, kPassVolume.y / size.y, kPassVolume.z / size.z};
    Draw(block, look_.obstacleSkins.empty() ? nullptr : look_.obstacleSkins.front(),
         look_.obstacleMaterial);
    block.AddComponent<Obstacle>().meshes = look_.obstacleSkins;
    return block;
  }

  GameObject& Bar(GameObject& piece, Vector3 at, float length, float degreesPerFrame) {
    GameObject& bar = scene_.CreateObject("Obstacle Bar", &piece);
    bar.SetLocalPosition(at);
    bar.AddComponent<Collider>().size = {length, 0.5f, 0.5f};
    auto& pass = bar.AddComponent<Collider>();
    pass.isTrigger = true;
    pass.size = {length + 0.4f, 6.0f, 1.2f};
    Draw(bar, look_.bar, look_.obstacleMaterial);
    bar.AddComponent<Obstacle>();  // the bar keeps its shape whatever the skin
    auto& spin = bar.AddComponent<Rotation>();
    spin.speed = degreesPerFrame;
    spin.randomSide = true;
    return bar;
  }

  void Star(GameObject& piece, Vector3 at) {
    GameObject& star = scene_.CreateObject("Star", &piece);
    star.SetLocalPosition(at);
    auto& volume = star.AddComponent<Collider>();
    volume.shape = ColliderShape::Sphere;
    volume.radius = 0.55f;
    volume.isTrigger = true;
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
  // Side by side: the way through is beside the pair, never between.
  make.Block(twin, "Left", {-0.9f, y, 2}, kBlock);
  make.Block(twin, "Right", {0.9f, y, 2}, kBlock);
  templates.push_back(&twin);

  GameObject& sliding = make.Piece("Sliding Block", 4.0f);
  GameObject& slider = make.Block(sliding, "Slider", {0, y, 2}, kBlock);
  Slide(slider, {-1.5f, y, 2}, {1.5f, y, 2}, 1.4f);
  templates.push_back(&sliding);

  GameObject& pulsing = make.Piece("Pulsing Block", 4.0f);
  GameObject& pulse = make.Block(pulsing, "Pulse", {0, y, 2}, kBlock);
  auto& breathe = Slide(pulse, {}, {}, 0.9f);
  breathe.scaleStart = {1.0f, 0.6f, 1.0f};
  breathe.scaleEnd = {2.0f, 1.4f, 1.0f};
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
  auto& carry = spawnerObject.AddComponent<FolowTarget>();
  carry.target = &ball;
  carry.lockX = true;
  carry.lockY = true;
}

}  // namespace rollway
