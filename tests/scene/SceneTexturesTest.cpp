/*
 * Loads the running scene and looks at the textures behind what is drawn: those of its Image
 * components and of the store previews must have no mip levels, and those on its mesh renderers
 * must have some.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/ImmortalVariables.h"
#include "platform/Image.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "scene/SceneZero.h"
#include "scene/assets/StorePreviews.h"
#include "support/SceneFixture.h"

namespace rollway {
namespace {

class SceneTexturesTest : public testing::SceneFixture {};

// Sprites are drawn about their own size: sampled from smaller copies they would blur. The
// world's surfaces are seen from afar and need them.
TEST_F(SceneTexturesTest, SpritesHaveNoMipLevelsAndWorldSurfacesHaveThem) {
  ImmortalVariables::isLevelRestarted = true;
  GetEngine().LoadScene(BuildSceneZero);
  RunFrames(2);
  std::vector<SpritePtr> sprites;
  for (const Image* image : GetScene().FindComponents<Image>()) sprites.push_back(image->sprite);
  const StorePreviews& previews = GetStorePreviews();
  for (const auto* list : {&previews.tracks, &previews.balls, &previews.obstacles,
                           &previews.ambient, &previews.walls}) {
    sprites.insert(sprites.end(), list->begin(), list->end());
  }
  int painted = 0;
  for (const SpritePtr& sprite : sprites) {
    // An entry with no sprite or no texture has nothing to check and is left out of the count.
    if (!sprite || !sprite->texture) continue;
    ++painted;
    EXPECT_TRUE(sprite->texture->mipLevels.empty()) << sprite->name;
  }
  // Guards against an empty pass: if nearly everything were skipped, the loop would succeed
  // without having checked much.
  EXPECT_GT(painted, 20);
  int surfaces = 0;
  for (const MeshRenderer* renderer : GetScene().FindComponents<MeshRenderer>()) {
    // Reads the material without a null check, so each renderer needs one; its texture may be
    // missing.
    const TexturePtr& texture = renderer->material->mainTexture;
    if (!texture) continue;
    ++surfaces;
    EXPECT_FALSE(texture->mipLevels.empty()) << texture->name;
  }
  EXPECT_GT(surfaces, 3);
}

}  // namespace
}  // namespace rollway
