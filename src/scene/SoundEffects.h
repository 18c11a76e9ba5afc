#pragma once

#include "platform/AudioClip.h"

namespace rollway {

// The run's short effects, made in code, mono.
AudioClipPtr MakeGameOverSound();
AudioClipPtr MakeStarChime();
AudioClipPtr MakeHitThump();

}  // namespace rollway
