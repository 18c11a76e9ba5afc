#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/runner/Autoplay.h"
#include "host/engine/Engine.h"
#include "host/input/ScriptedTouchInput.h"
#include "host/input/SdlTouchInput.h"
#include "host/render/ParticleSimulator.h"
#include "support/BenchFolder.h"

namespace rollway::bench {

// Scene 0 started running in a fresh data folder. The bot plays it and a game over is
// continued at once ("Save Me"), so the run never stops; or nobody touches it but the caller,
// through the scripted finger (Nobody) or the arrow keys' finger of the window (Keys).
class RunningGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  enum class Player { Bot, Nobody, Keys };

  explicit RunningGame(std::uint32_t seed = 7, Player player = Player::Bot);
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  void Frame() {
    BeforeFrame();
    engine_->RunFrame(kFrame);
  }
  // The player's part of a frame: the bot's touch, or "Save Me" after a game over.
  void BeforeFrame();
  Engine& GetEngine() { return *engine_; }
  ScriptedTouchInput& Finger() { return touch_; }
  SdlTouchInput& Keys() { return keys_; }
  // The bot lets go, and from the next frame on nobody plays.
  void StopBot();

 private:
  BenchFolder folder_;  // outlives the engine, whose store is in it
  ScriptedTouchInput touch_;
  SdlTouchInput keys_;
  ParticleSimulator particles_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Autoplay> bot_;
};

}  // namespace rollway::bench
