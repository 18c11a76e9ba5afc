/*
 * Declares functions that each create a new scene object and return a reference to it or to its
 * newest component, so that callers can go on setting it up.
 */
#pragma once

#include <string>

#include "platform/Sprite.h"
#include "platform/Vector2.h"

namespace rollway {

// Named only, as references need no more; code that uses a returned component includes its header
// itself.
class Button;
class GameObject;
class Image;
class Scene;
class Text;

// Small builders for the screens' widgets; positions and sizes are in reference units.
GameObject& Element(Scene& scene, std::string name, GameObject* parent, Vector2 anchor,
                    Vector2 offset, Vector2 size);
Text& Label(Scene& scene, std::string name, GameObject* parent, Vector2 anchor, Vector2 offset,
            Vector2 size, float fontSize);
Image& Picture(Scene& scene, std::string name, GameObject* parent, Vector2 anchor, Vector2 offset,
               Vector2 size, const SpritePtr& sprite);
Button& IconButton(Scene& scene, std::string name, GameObject* parent, Vector2 anchor,
                   Vector2 offset, float size, const SpritePtr& sprite);

}  // namespace rollway
