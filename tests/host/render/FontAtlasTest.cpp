#include <vector>

#include <gtest/gtest.h>

#include "host/render/EmbeddedFont.h"
#include "host/render/FontAtlas.h"

namespace rollway {
namespace {

// Sizes baked ahead on their own threads lay text out exactly as sizes baked when first used,
// each from its own atlas, whether used before, after or without the others.
TEST(FontAtlasTest, SizesBakedAheadLayOutAsThoseBakedOnFirstUse) {
  const std::vector<float> sizes = {18.0f, 40.4f, 96.0f};
  const ScreenRect rect{{10.0f, 20.0f}, {600.0f, 300.0f}};
  const std::string text = "Save Me\nx10 *";
  FontAtlas ahead(EmbeddedFont());
  ahead.BakeAhead(sizes);
  ahead.BakeAhead({40.0f, 18.2f});  // the same sizes again, once rounded: nothing more to bake
  for (float size : {96.0f, 18.0f, 40.4f}) {
    SCOPED_TRACE(size);
    FontAtlas onUse(EmbeddedFont());
    const FontAtlas::Layout expected = onUse.LayOut(text, size, rect, TextAlignment::Center);
    const FontAtlas::Layout got = ahead.LayOut(text, size, rect, TextAlignment::Center);
    ASSERT_EQ(got.texture->width, expected.texture->width);
    ASSERT_EQ(got.texture->height, expected.texture->height);
    EXPECT_EQ(got.texture->rgba, expected.texture->rgba);
    ASSERT_EQ(got.quads.size(), expected.quads.size());
    for (std::size_t i = 0; i < got.quads.size(); ++i) {
      EXPECT_EQ(got.quads[i].min.x, expected.quads[i].min.x);
      EXPECT_EQ(got.quads[i].max.y, expected.quads[i].max.y);
      EXPECT_EQ(got.quads[i].uvMin.x, expected.quads[i].uvMin.x);
      EXPECT_EQ(got.quads[i].uvMax.y, expected.quads[i].uvMax.y);
    }
  }
  EXPECT_EQ(ahead.TextureFor(18.3f), ahead.TextureFor(18.0f));
}

}  // namespace
}  // namespace rollway
