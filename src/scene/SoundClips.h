#pragma once

#include <vector>

#include "platform/AudioClip.h"

namespace rollway {

// The game's sound clips, made once per process and shared by every load of the scene.
struct SoundClips {
  AudioClipPtr gameOver;
  AudioClipPtr star;
  AudioClipPtr hit;
  std::vector<AudioClipPtr> ambient;
};

const SoundClips& GameSoundClips();

}  // namespace rollway
