#pragma once

#include <vector>

#include "platform/AudioClip.h"

namespace rollway {

// The ambient music loops, stereo, in the order of the store's ambient items: "Dawn" (slow
// warm pads), "Drift" (a plucked arpeggio over soft bass), "Deep" (a dark drone with far-off
// bells). Each loop is made only when a backend first needs its samples.
std::vector<AudioClipPtr> MakeAmbientMusic();

}  // namespace rollway
