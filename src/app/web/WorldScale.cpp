/*
 * Lowers the drawing scale when play's averaged frame rate falls short.
 */
#include "app/web/WorldScale.h"

#include <algorithm>

namespace rollway {

bool WorldScale::Played(double seconds) {
  if (scale_ <= kLowest) return false;
  ++frames_;
  seconds_ += seconds;
  if (seconds_ < kSecondsMeasured) return false;
  const double fps = frames_ / std::max(seconds_, 1e-6);
  frames_ = 0;
  seconds_ = 0.0;
  // 45 frames in 1.0 s give 45 fps: 1.0 drops to 0.875.
  if (fps >= kWantedFps) return false;
  scale_ = std::max(kLowest, scale_ - kStep);
  return true;
}

}  // namespace rollway
