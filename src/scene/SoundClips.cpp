/*
 * Synthesises the whole set on the first call, then returns the same one; callers that arrive
 * meanwhile wait for the static.
 */
#include "scene/SoundClips.h"

#include "scene/AmbientMusic.h"
#include "scene/SoundEffects.h"

namespace rollway {

const SoundClips& GameSoundClips() {
  static const SoundClips clips{.gameOver = MakeGameOverSound(),
                                .star = MakeStarChime(),
                                .hit = MakeHitThump(),
                                .ambient = MakeAmbientMusic()};
  return clips;
}

}  // namespace rollway
