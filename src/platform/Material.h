#pragma once

#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Texture.h"
#include "platform/Vector2.h"

namespace rollway {

// A shared rendering asset: renderers hold it by pointer, so a change shows on all of them.
struct Material {
  std::string name;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TexturePtr mainTexture;
  Vector2 mainTextureOffset;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rollway
