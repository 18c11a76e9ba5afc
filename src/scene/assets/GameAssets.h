#pragma once

#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"
#include "scene/CourseLook.h"

namespace rollway {

// Every mesh, texture and material of the game, made in code on first use and shared by all
// scene loads. The colour and texture animations change the materials and put them back when
// they are destroyed.
struct GameAssets {
  MeshPtr ball;
  MeshPtr track;
  MeshPtr wall;
  std::vector<MeshPtr> barSkins;  // the spinning bar in each obstacle skin's look
  MeshPtr star;
  // The store's skins, each list in the order of the store's items.
  std::vector<MeshPtr> obstacleSkins;  // unit size: obstacles scale them
  std::vector<MeshPtr> particleSkins;  // in the same order as the obstacle skins
  std::vector<TexturePtr> trackSkins;
  std::vector<TexturePtr> wallSkins;
  std::vector<MaterialPtr> ballSkins;

  // Track and walls draw with instances of these, made when the scene is built.
  MaterialPtr trackMaterial;
  MaterialPtr wallMaterial;
  MaterialPtr obstacleMaterial;
  MaterialPtr starMaterial;
  MaterialPtr particleMaterial;
};

const GameAssets& GetGameAssets();

// What the course templates are drawn with.
CourseLook GameCourseLook();

}  // namespace rollway
