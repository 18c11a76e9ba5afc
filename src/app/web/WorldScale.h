#pragma once

namespace rollway {

// How much of the screen's resolution the world is drawn at on the page: all of it while play
// keeps up, then a step lower for each stretch of play under the frame rate wanted, never below
// half. It never steps back up: a device that was too slow once stays so, and the picture does
// not pump.
class WorldScale {
 public:
  static constexpr double kWantedFps = 50.0;
  static constexpr float kStep = 0.125f;
  static constexpr float kLowest = 0.5f;
  static constexpr double kSecondsMeasured = 1.0;

  // One frame of play that took `seconds`; frames of a paused game or a menu are not counted.
  // Returns whether the scale changed.
  bool Played(double seconds);
  float Scale() const { return scale_; }

 private:
  float scale_ = 1.0f;
  int frames_ = 0;
  double seconds_ = 0.0;
};

}  // namespace rollway
