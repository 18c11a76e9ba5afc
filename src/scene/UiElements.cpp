/*
 * Builds a screen's widgets in layers: an element is a named object under its parent with a
 * RectTransform, a label or picture adds one drawing component to it, and an icon button adds a
 * Button to a picture.
 */
#include "scene/UiElements.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "scene/assets/Palette.h"

namespace rollway {

GameObject& Element(Scene& scene, std::string name, GameObject* parent, Vector2 anchor,
                    Vector2 offset, Vector2 size) {
  GameObject& object = scene.CreateObject(std::move(name), parent);
  auto& layout = object.AddComponent<RectTransform>();
  layout.anchor = anchor;
  layout.offset = offset;
  layout.size = size;
  return object;
}

Text& Label(Scene& scene, std::string name, GameObject* parent, Vector2 anchor, Vector2 offset,
            Vector2 size, float fontSize) {
  auto& text = Element(scene, std::move(name), parent, anchor, offset, size).AddComponent<Text>();
  text.fontSize = fontSize;
  // Ink is the starting colour; a caller wanting another sets it on the returned reference.
  text.color = palette::kInk;
  return text;
}

Image& Picture(Scene& scene, std::string name, GameObject* parent, Vector2 anchor, Vector2 offset,
               Vector2 size, const SpritePtr& sprite) {
  auto& image = Element(scene, std::move(name), parent, anchor, offset, size).AddComponent<Image>();
  image.sprite = sprite;
  return image;
}

Button& IconButton(Scene& scene, std::string name, GameObject* parent, Vector2 anchor,
                   Vector2 offset, float size, const SpritePtr& sprite) {
  // Button and Image sit on one object and share its RectTransform: a size of 80 gives an 80 x 80
  // square.
  GameObject& object =
      Picture(scene, std::move(name), parent, anchor, offset, {size, size}, sprite).Object();
  return object.AddComponent<Button>();
}

}  // namespace rollway
