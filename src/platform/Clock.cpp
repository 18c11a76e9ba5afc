/*
 * Derives both clocks from one clamped delta, so at time scale 0 real time advances while game
 * time stands still.
 */
#include "platform/Clock.h"

#include <algorithm>

namespace rollway {

void Clock::BeginFrame(float realDelta) {
  realDeltaTime_ = std::clamp(realDelta, 0.0f, kMaxRealDelta);
  deltaTime_ = realDeltaTime_ * timeScale_;
  realTime_ += realDeltaTime_;
  gameTime_ += deltaTime_;
  timeSinceLevelLoad_ += deltaTime_;
  ++frameCount_;
}

}  // namespace rollway
