#include <gtest/gtest.h>

#include "scene/assets/GameAssets.h"

namespace rollway {
namespace {

bool Near(Vector3 a, Vector3 b) { return (a - b).SquaredLength() < 1e-10f; }
bool Near(Vector2 a, Vector2 b) { return Near(Vector3{a.x, a.y, 0.0f}, Vector3{b.x, b.y, 0.0f}); }

// A far block must not change as it takes its lighter form: the same corners, lit and textured
// the same, in far fewer triangles.
TEST(MeshFactoryTest, TheLighterFormOfABlockIsMadeOfCornersOfTheFullOne) {
  const GameAssets& assets = GetGameAssets();
  for (const MeshPtr& mesh : {assets.obstacleSkins.front(), assets.barSkins.front()}) {
    SCOPED_TRACE(mesh->name);
    ASSERT_TRUE(mesh->lighter);
    const Mesh& light = *mesh->lighter;
    EXPECT_LE(light.indices.size() * 9, mesh->indices.size());
    EXPECT_GT(mesh->lighterDetail, 0.0f);
    for (std::size_t i = 0; i < light.positions.size(); ++i) {
      bool found = false;
      for (std::size_t j = 0; j < mesh->positions.size() && !found; ++j) {
        found = Near(light.positions[i], mesh->positions[j]) &&
                Near(light.normals[i], mesh->normals[j]) && Near(light.uvs[i], mesh->uvs[j]);
      }
      EXPECT_TRUE(found) << "corner " << i;
    }
  }
}

}  // namespace
}  // namespace rollway
