#pragma once

#include <memory>

#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Vector2.h"

namespace rollway {

// A sprite of a texture drawn for one rectangle, not tiled.
SpritePtr SpriteOf(std::shared_ptr<Texture> texture);

// A white rounded rectangle of `size` reference units with corners of `radius`, filled or only
// an outline `outline` units wide, drawn at the shape it is shown in so that its corners stay
// round; its image's colour tints it. `texelsPerUnit` 1.5 is sharp up to a 1080-wide portrait
// screen; a large plain surface can take fewer.
SpritePtr RoundedSprite(const char* name, Vector2 size, float radius, float outline = 0.0f,
                        float texelsPerUnit = 1.5f);

}  // namespace rollway
