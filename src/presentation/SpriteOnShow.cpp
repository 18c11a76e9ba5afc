/*
 * Calls the sprite maker on the first frame, provided there is an Image to receive the result.
 */
#include "presentation/SpriteOnShow.h"

#include "platform/GameObject.h"
#include "platform/Image.h"

namespace rollway {

void SpriteOnShow::OnFirstFrame() {
  auto* image = Object().GetComponent<Image>();
  if (image != nullptr && make) image->sprite = make();
}

}  // namespace rollway
