#pragma once

#include <thread>
#include <vector>

#include "platform/AudioClip.h"

namespace rollway {

// Makes the samples of clips made in code, each on a worker thread of its own, so that the
// first play of a long loop does not hold up the game thread while it is synthesised. A play
// that comes first waits only for the rest of its own clip. The workers are joined on
// destruction.
class ClipPreparation {
 public:
  explicit ClipPreparation(const std::vector<AudioClipPtr>& clips);

 private:
  std::vector<std::jthread> workers_;
};

}  // namespace rollway
