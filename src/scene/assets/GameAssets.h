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
  MeshPtr bar;
  MeshPtr star;
  std::vector<MeshPtr> obstacleSkins;  // unit size: obstacles scale them
  std::vector<MeshPtr> particleSkins;  // in the same order as the obstacle skins

  std::vector<std::shared_ptr<Texture>> trackSkins;

  MaterialPtr trackMaterial;
  MaterialPtr wallMaterial;
  MaterialPtr ballMaterial;
  MaterialPtr obstacleMaterial;
  MaterialPtr starMaterial;
  MaterialPtr particleMaterial;
};

const GameAssets& GetGameAssets();

// What the course templates are drawn with.
CourseLook GameCourseLook();

}  // namespace rollway
