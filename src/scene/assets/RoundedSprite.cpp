/*
 * Wraps textures as sprites that don't repeat, and paints white rounded rectangles from a distance
 * function, filled or outlined.
 */
#include "scene/assets/RoundedSprite.h"

#include <algorithm>
#include <cmath>

#include "scene/assets/SpriteCanvas.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {

SpritePtr SpriteOf(std::shared_ptr<Texture> texture) {
  // Changes the caller's shared texture itself, so it must not be null.
  texture->repeat = false;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture->name;
  sprite->texture = std::move(texture);
  return sprite;
}

SpritePtr RoundedSprite(const char* name, Vector2 size, float radius, float outline,
                        float texelsPerUnit) {
  const int w = static_cast<int>(size.x * texelsPerUnit);
  const int h = static_cast<int>(size.y * texelsPerUnit);
  auto sprite =
      std::make_shared<Sprite>(*SpriteOf(textures::Paint(name, w, h, [=](float u, float v) {
        const Vector2 p{(u - 0.5f) * size.x, (v - 0.5f) * size.y};
        float d = sdf::RoundedBox(p, {0.0f, 0.0f}, size * 0.5f - Vector2{1.0f, 1.0f}, radius);
        // Keeps a band reaching inwards from the edge: with outline 4, d = 0 and d = -4 both give
        // 0, and d = -2 gives -2.
        if (outline > 0.0f) d = std::abs(d + outline * 0.5f) - outline * 0.5f;
        return Color{1.0f, 1.0f, 1.0f, std::clamp(0.5f - d * texelsPerUnit, 0.0f, 1.0f)};
      })));
  // Clear of the corners, the soft edge and the texels a filtered sample reaches across it.
  const float inset = radius + 1.0f + 2.0f / texelsPerUnit;
  // Radius 20 at 1.5 texels per unit gives an inset of about 22.3, so a 100 by 60 sprite gets
  // fractions near 0.22 and 0.37.
  if (outline <= 0.0f && inset * 2.0f < std::min(size.x, size.y)) {
    sprite->opaqueInset = {inset / size.x, inset / size.y};
  }
  return sprite;
}

}  // namespace rollway
