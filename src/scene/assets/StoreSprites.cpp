#include "scene/assets/StoreSprites.h"

#include <algorithm>
#include <cmath>

#include "platform/MathUtil.h"
#include "scene/assets/Palette.h"
#include "scene/assets/SpriteCanvas.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {
namespace {

// Texels per reference unit: sharp up to a 1080-wide portrait screen.
constexpr float kPixelsPerUnit = 1.5f;

SpritePtr ToSprite(std::shared_ptr<Texture> texture) {
  texture->repeat = false;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture->name;
  sprite->texture = std::move(texture);
  return sprite;
}

// A rounded rectangle of `width` x `height` units with corners of `radius`; filled, or only an
// outline `outline` units wide.
SpritePtr Rounded(const char* name, float width, float height, float radius, float outline) {
  const int w = static_cast<int>(width * kPixelsPerUnit);
  const int h = static_cast<int>(height * kPixelsPerUnit);
  return ToSprite(textures::Paint(name, w, h, [=](float u, float v) {
    const Vector2 p{(u - 0.5f) * width, (v - 0.5f) * height};
    float d = sdf::RoundedBox(p, {0.0f, 0.0f}, {width * 0.5f - 1.0f, height * 0.5f - 1.0f}, radius);
    if (outline > 0.0f) d = std::abs(d + outline * 0.5f) - outline * 0.5f;
    return Color{1.0f, 1.0f, 1.0f, std::clamp(0.5f - d * kPixelsPerUnit, 0.0f, 1.0f)};
  }));
}

}  // namespace

const StoreSprites& GetStoreSprites() {
  static const StoreSprites sprites = [] {
    StoreSprites made;
    made.backdrop = ToSprite(textures::Paint("store backdrop", 4, 256, [](float, float v) {
      return Lerp(palette::Rgb(16, 12, 40), palette::Rgb(58, 36, 104), v);
    }));
    made.shelf = Rounded("store shelf", 690.0f, 206.0f, 34.0f, 0.0f);
    made.card = Rounded("store card", 150.0f, 150.0f, 26.0f, 0.0f);
    made.ring = Rounded("store ring", 150.0f, 150.0f, 26.0f, 6.0f);
    made.pill = Rounded("store pill", 76.0f, 32.0f, 16.0f, 0.0f);
    return made;
  }();
  return sprites;
}

}  // namespace rollway
