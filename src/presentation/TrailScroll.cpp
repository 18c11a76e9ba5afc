/*
 * Accumulates one offset per material from speed and frame time; `offset_` is sized on the first
 * frame, so `materials` must not grow afterwards.
 */
#include "presentation/TrailScroll.h"

#include "platform/Clock.h"

namespace rollway {

void TrailScroll::OnFirstFrame() { offset_.assign(materials.size(), Vector2{}); }

void TrailScroll::OnFrame() {
  for (std::size_t i = 0; i < materials.size(); ++i) {
    offset_[i] = offset_[i] + speed[i] * Time().DeltaTime();
    materials[i]->mainTextureOffset = offset_[i];
  }
}

void TrailScroll::OnDestroy() {
  for (const MaterialPtr& material : materials) material->mainTextureOffset = {};
}

}  // namespace rollway
