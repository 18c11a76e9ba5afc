#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/runner/Autoplay.h"
#include "host/Engine.h"
#include "host/ParticleSimulator.h"
#include "host/ScriptedTouchInput.h"

namespace rollway::bench {

// Scene 0 started running in a fresh data folder, played by the bot; a game over is continued
// at once so the run never stops.
class RunningGame {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit RunningGame(std::uint32_t seed = 7, bool autoplay = true);
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;

  // One frame; `continueGameOver` false leaves a game over standing.
  void Frame(bool continueGameOver = true);
  Engine& GetEngine() { return *engine_; }

 private:
  std::filesystem::path folder_;
  ScriptedTouchInput touch_;
  ParticleSimulator particles_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Autoplay> bot_;
};

}  // namespace rollway::bench
