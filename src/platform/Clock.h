#pragma once

#include <cstdint>

namespace rollway {

// Real time and game time. The time scale is process-wide: a scene reload does not reset it.
class Clock {
 public:
  // Deltas above this are dropped to it, so a run resumed after a long stall does not leap.
  static constexpr float kMaxRealDelta = 1.0f;

  float DeltaTime() const { return deltaTime_; }
  float RealDeltaTime() const { return realDeltaTime_; }
  float TimeSinceLevelLoad() const { return timeSinceLevelLoad_; }
  // Seconds of game time since the host started; drives repeating calls.
  double GameTime() const { return gameTime_; }
  // Wall-clock seconds since the host started; runs on during a pause.
  double RealTime() const { return realTime_; }
  std::int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }

  // Host only: starts a frame of the given real duration.
  void BeginFrame(float realDelta);
  void ResetLevelTime() { timeSinceLevelLoad_ = 0.0f; }

 private:
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 1.0f / 60.0f;
  float deltaTime_ = 0.0f;
  float realDeltaTime_ = 0.0f;
  float timeSinceLevelLoad_ = 0.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  std::int64_t frameCount_ = 0;
};

}  // namespace rollway
