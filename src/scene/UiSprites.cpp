/*
 * Picks eight of the shared icons once; their order here must match the order of UiSprites'
 * fields.
 */
#include "scene/UiSprites.h"

#include "scene/assets/Icons.h"

namespace rollway {

const UiSprites& GetUiSprites() {
  const Icons& icons = GameIcons();
  static const UiSprites sprites{icons.play,  icons.life,    icons.soundOn, icons.soundOff,
                                 icons.pause, icons.restart, icons.share,   icons.star};
  return sprites;
}

}  // namespace rollway
