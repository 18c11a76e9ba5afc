#include "host/audio/ClipPreparation.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace rollway {
namespace {

// Background work: the threads that draw the frames go first. On Linux a thread has a nice
// value of its own.
void LowerThisThreadsPriority() {
#ifdef __linux__
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace

ClipPreparation::ClipPreparation(const std::vector<AudioClipPtr>& clips) {
  for (const AudioClipPtr& clip : clips) {
    if (clip) {
      workers_.emplace_back([clip] {
        LowerThisThreadsPriority();
        clip->Samples();
      });
    }
  }
}

}  // namespace rollway
