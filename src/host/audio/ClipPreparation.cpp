#include "host/audio/ClipPreparation.h"

namespace rollway {

ClipPreparation::ClipPreparation(const std::vector<AudioClipPtr>& clips) {
  for (const AudioClipPtr& clip : clips) {
    if (clip) workers_.emplace_back([clip] { clip->Samples(); });
  }
}

}  // namespace rollway
