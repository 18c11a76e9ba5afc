#include "scene/assets/GameAssets.h"

#include "scene/Tuning.h"
#include "scene/assets/MeshFactory.h"
#include "scene/assets/Palette.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {
namespace {

MaterialPtr MakeMaterial(const char* name, Color color, std::shared_ptr<Texture> texture) {
  auto material = std::make_shared<Material>();
  material->name = name;
  material->color = color;
  material->mainTexture = std::move(texture);
  return material;
}

GameAssets Make() {
  using namespace tuning;
  GameAssets a;
  a.ball = meshes::Sphere(kBallRadius, 40);
  // One track tile is the width across and 8 units along: the track leapfrogs by whole tiles.
  a.track = meshes::Box({kTrackWidth, 1.0f, kTrackLength}, {kTrackWidth, 8.0f});
  a.wall = meshes::Box({kWallThickness, kWallHeight, kTrackLength}, {8.0f, kWallHeight});
  a.bar = meshes::Bar(3.4f, 0.5f);
  a.star = meshes::Star(0.55f, 0.25f, 0.5f);
  a.obstacleSkins = {meshes::BevelledBlock({1, 1, 1}, 0.14f),
                     meshes::BevelledBlock({1, 1, 1}, 0.4f), meshes::Cube(1.0f)};
  a.particleSkins = {meshes::Diamond(1.0f), meshes::Sphere(0.5f, 12), meshes::Cube(0.8f)};

  a.trackSkins = {textures::TrackLanes(), textures::TrackChevrons(), textures::TrackChecker(),
                  textures::TrackGrid()};
  a.trackMaterial = MakeMaterial("Track", palette::kTrackIndigo, a.trackSkins.front());
  a.wallMaterial = MakeMaterial("Wall", palette::kWallTeal, textures::WallBands());
  a.ballMaterial = MakeMaterial("Ball", palette::kPearl, textures::BallPearl());
  a.obstacleMaterial = MakeMaterial("Obstacle", palette::kCoral, nullptr);
  a.starMaterial = MakeMaterial("Star", palette::kGold, nullptr);
  a.particleMaterial = MakeMaterial("Particle", palette::kParticle, nullptr);
  return a;
}

}  // namespace

const GameAssets& GetGameAssets() {
  static const GameAssets assets = Make();
  return assets;
}

CourseLook GameCourseLook() {
  const GameAssets& a = GetGameAssets();
  return {a.obstacleSkins, a.bar, a.star, a.obstacleMaterial, a.starMaterial};
}

}  // namespace rollway
