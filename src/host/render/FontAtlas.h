#pragma once

#include <future>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Texture.h"

namespace rollway {

// Glyphs of one TrueType font baked by stb_truetype into textures, one per pixel size so text
// stays crisp at every size; lays out lines of text inside a rectangle.
class FontAtlas {
 public:
  struct Quad {
    Vector2 min, max;      // screen pixels, y up
    Vector2 uvMin, uvMax;  // texture coordinates, v up
  };
  struct Layout {
    TexturePtr texture;
    std::vector<Quad> quads;
  };

  // The font bytes must outlive the atlas.
  explicit FontAtlas(std::span<const unsigned char> trueType);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Lines ("\n") stacked and centred vertically in `rect`, each aligned horizontally.
  Layout LayOut(const std::string& text, float pixelSize, const ScreenRect& rect,
                TextAlignment alignment);
  // The glyphs at a size, baked now if they are not yet.
  TexturePtr TextureFor(float pixelSize);
  // Starts baking the sizes not baked yet, each on a thread of its own; the first use of a size
  // after this waits for it.
  void BakeAhead(const std::vector<float>& pixelSizes);

 private:
  struct Baked;
  static Baked Bake(std::span<const unsigned char> trueType, int pixelSize);
  const Baked& BakedFor(int pixelSize);

  std::span<const unsigned char> trueType_;
  std::map<int, Baked> baked_;
  std::map<int, std::future<Baked>> baking_;
  std::future<void> launching_;  // starts the bakers, and waits for them
};

}  // namespace rollway
