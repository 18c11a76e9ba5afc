#include "scene/assets/GameAssets.h"

#include "scene/Tuning.h"
#include "scene/assets/MeshFactory.h"
#include "scene/assets/Palette.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {
namespace {

MaterialPtr MakeMaterial(const char* name, Color color, TexturePtr texture) {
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
  a.star = meshes::Star(0.55f, 0.25f, 0.5f);
  // Obstacles and particles share one material; each skin's mesh shows its own column of the
  // atlas: coral blocks, crystals, gold drums.
  constexpr int kCells = 3;
  const MeshPtr bar = meshes::Bar(3.4f, 0.5f);
  const MeshPtr obstacles[kCells] = {meshes::BevelledBlock({1, 1, 1}, 0.14f),
                                     meshes::Gem({1, 1, 1}, 7), meshes::Drum(0.5f, 1.0f, 28)};
  // Particles are drawn by the hundred and seen small: light meshes of a few dozen triangles.
  const MeshPtr particles[kCells] = {meshes::ChamferedBlock({0.8f, 0.8f, 0.8f}, 0.2f),
                                     meshes::Gem({0.8f, 1.0f, 0.8f}, 5),
                                     meshes::Drum(0.4f, 0.8f, 12)};
  for (int cell = 0; cell < kCells; ++cell) {
    a.obstacleSkins.push_back(meshes::InAtlasCell(obstacles[cell], cell, kCells));
    a.barSkins.push_back(meshes::InAtlasCell(bar, cell, kCells));
    a.particleSkins.push_back(meshes::InAtlasCell(particles[cell], cell, kCells));
  }

  a.trackSkins = {textures::TrackLanes(), textures::TrackChevrons(), textures::TrackChecker(),
                  textures::TrackGrid()};
  a.wallSkins = {textures::WallBands(), textures::WallBricks(), textures::WallHazard()};
  a.ballSkins = {MakeMaterial("Ball Pearl", palette::kInk, textures::BallPearl()),
                 MakeMaterial("Ball Beach", palette::kInk, textures::BallBeach()),
                 MakeMaterial("Ball Lava", palette::kInk, textures::BallLava()),
                 MakeMaterial("Ball Galaxy", palette::kInk, textures::BallGalaxy())};
  a.trackMaterial = MakeMaterial("Track", palette::kTrackIndigo, a.trackSkins.front());
  a.wallMaterial = MakeMaterial("Wall", palette::kWallTeal, a.wallSkins.front());
  const TexturePtr atlas = textures::ObstacleAtlas();
  a.obstacleMaterial = MakeMaterial("Obstacle", palette::kInk, atlas);
  a.starMaterial = MakeMaterial("Star", palette::kGold, nullptr);
  a.particleMaterial = MakeMaterial("Particle", palette::kParticle, atlas);
  return a;
}

}  // namespace

const GameAssets& GetGameAssets() {
  static const GameAssets assets = Make();
  return assets;
}

CourseLook GameCourseLook() {
  const GameAssets& a = GetGameAssets();
  return {a.obstacleSkins, a.barSkins, a.star, a.obstacleMaterial, a.starMaterial};
}

}  // namespace rollway
