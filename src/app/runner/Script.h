#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rollway {

namespace script {
struct Wait {
  std::int64_t frames;
};
struct Quit {};
struct TouchBegan {
  float x, y;
};
struct TouchMoved {
  float dx, dy;
};
struct TouchStationary {};
struct TouchEnded {};
struct TouchCanceled {};
// A finger put down at the screen's centre, moved in four equal frames, then lifted.
struct Swipe {
  float dx, dy;
};
// A finger put down, held still for `holdFrames` frames, then lifted.
struct Tap {
  std::int64_t holdFrames;
};
// A person's click on the active, interactable button or toggle of the object named `name`.
struct Press {
  std::string name;
};
struct Offline {};
struct Online {};
// A PNG of the next rendered frame, written to `file`.
struct Capture {
  std::string file;
};
}  // namespace script

using ScriptCommand =
    std::variant<script::Wait, script::Quit, script::TouchBegan, script::TouchMoved,
                 script::TouchStationary, script::TouchEnded, script::TouchCanceled, script::Swipe,
                 script::Tap, script::Press, script::Offline, script::Online, script::Capture>;

struct ScriptLine {
  int number;
  ScriptCommand command;
};

// How far a touch may go from the origin, or move in a frame, in screen units.
inline constexpr float kMaxTouchUnits = 10'000.0f;

// One command of the script language, for usage texts.
struct ScriptCommandInfo {
  std::string_view name;
  std::string_view usage;
  std::string_view help;
};
std::span<const ScriptCommandInfo> ScriptCommandTable();

// Reads a whole script before anything runs; throws UsageError naming the first bad line.
// Waits and held taps are at most `maxFrames` long.
std::vector<ScriptLine> ParseScript(std::string_view text, std::string_view sourceName,
                                    std::int64_t maxFrames);

}  // namespace rollway
