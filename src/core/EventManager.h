#pragma once

#include "core/Event.h"

namespace rollway {

// The process-wide events; they outlive scene reloads, so every subscriber withdraws its
// callbacks on destruction.
struct EventManager {
  static inline Event ObstaclePassed;
  static inline Event StarTaken;
  static inline Event GameOver;
  static inline Event Pause;
  static inline Event Resume;
  static inline Event SoundOn;
  static inline Event SoundOff;
  static inline Event HitGround;
  static inline Event HitWall;
  static inline Event ObstacleSkinChanged;
  static inline Event AmbientChanged;
};

}  // namespace rollway
