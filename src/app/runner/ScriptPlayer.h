#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "app/runner/Autoplay.h"
#include "app/runner/HeadlessOptions.h"
#include "app/runner/Script.h"
#include "host/input/ScriptedTouchInput.h"

namespace rollway {

class Engine;
class FrameLog;
class GameObject;
class StopSignals;

// Plays a script (and the bot, if asked) against the engine, one frame at a time.
class ScriptPlayer {
 public:
  // Warnings about the script go to `warnings`, one line each; frames are timed into
  // `frameLog` when there is one.
  ScriptPlayer(Engine& engine, std::vector<ScriptLine> lines, const HeadlessOptions& options,
               std::ostream& warnings, FrameLog* frameLog);

  // Runs to the script's end, a quit, the frame limit or the frame boundary after a stop signal;
  // returns the frames run.
  std::int64_t Play(const StopSignals& signals);

 private:
  std::string Place(const ScriptLine& line) const;
  bool ReachedFrameLimit() const;
  void Execute(const ScriptLine& line);
  void Press(const ScriptLine& line, const std::string& name);

  Engine& engine_;
  ScriptedTouchInput touch_;
  std::optional<Autoplay> autoplay_;
  std::vector<ScriptLine> lines_;
  const HeadlessOptions& options_;
  std::ostream& warnings_;
  FrameLog* frameLog_;
  std::size_t next_ = 0;
  std::int64_t waitFrames_ = 0;
  std::int64_t frames_ = 0;
  bool quit_ = false;
};

}  // namespace rollway
