/*
 * Draws the store screen's surfaces once, on the first call, and hands out the same set from then
 * on.
 */
#include "scene/assets/StoreSprites.h"

#include "platform/MathUtil.h"
#include "scene/assets/Palette.h"
#include "scene/assets/RoundedSprite.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {

const StoreSprites& GetStoreSprites() {
  static const StoreSprites sprites = [] {
    StoreSprites made;
    // Four texels across are enough, since the shader uses only v.
    made.backdrop = SpriteOf(textures::Paint("store backdrop", 4, 256, [](float, float v) {
      return Lerp(palette::Rgb(16, 12, 40), palette::Rgb(58, 36, 104), v);
    }));
    made.shelf = RoundedSprite("store shelf", {690.0f, 206.0f}, 34.0f);
    made.card = RoundedSprite("store card", {150.0f, 150.0f}, 26.0f);
    made.ring = RoundedSprite("store ring", {150.0f, 150.0f}, 26.0f, 6.0f);
    // Radius 16 is half the height, so the ends are half circles.
    made.pill = RoundedSprite("store pill", {76.0f, 32.0f}, 16.0f);
    return made;
  }();
  return sprites;
}

}  // namespace rollway
