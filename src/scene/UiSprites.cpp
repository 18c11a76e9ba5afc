#include "scene/UiSprites.h"

#include <memory>
#include <string>

namespace rollway {
namespace {

SpritePtr Named(std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  return sprite;
}

}  // namespace

const UiSprites& GetUiSprites() {
  static const UiSprites sprites{Named("play"),      Named("life"),  Named("sound on"),
                                 Named("sound off"), Named("pause"), Named("restart"),
                                 Named("share"),     Named("star")};
  return sprites;
}

}  // namespace rollway
