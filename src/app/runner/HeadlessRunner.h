#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>

namespace rollway {

class Engine;

// Sees the engine after every frame of a run: for the tests that watch a whole run.
using FrameWatcher = std::function<void(Engine&)>;

// `rollway --headless ...`: scene 0 with no window and no sound device, driven by a script at a
// fixed frame time. Returns the exit status: 0 done, 1 data folder unusable, 2 bad input, 130
// or 143 stopped by SIGINT or SIGTERM at a frame boundary, after the summary is written.
int RunHeadless(std::span<const std::string> args, std::ostream& errors,
                const FrameWatcher& watcher = {});

}  // namespace rollway
