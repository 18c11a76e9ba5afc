/*
 * Turns script text into typed commands. ParseScript splits each line into words, finds the first
 * word in kCommands and hands the words to that row's parser; the same table supplies the usage
 * texts. A parser knows only the reason a line is bad and throws it as BadLine, which ParseScript
 * turns into a UsageError with the source name and line number. One bad line ends the parse, so
 * the caller gets the whole script or nothing.
 */
#include "app/runner/Script.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "app/runner/NumberParsing.h"
#include "app/runner/UsageError.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

using Words = std::vector<std::string>;

// Handed to each parser so that they share one signature, though only those that read frame counts
// use it.
struct Limits {
  std::int64_t maxFrames;
};

// Thrown by the parsers below; ParseScript adds the place.
struct BadLine {
  std::string why;
};

std::string Quoted(const std::string& word) { return "'" + Printable(word) + "'"; }

void RequireCount(const Words& words, std::size_t min, std::size_t max) {
  // The first word is the command itself and does not count: "swipe left 50" has two arguments.
  // The list must not be empty, or the unsigned subtraction would wrap round.
  const std::size_t args = words.size() - 1;
  if (args < min || args > max) {
    throw BadLine{
        Quoted(words[0]) + " takes " +
        (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
        " argument(s), got " + std::to_string(args)};
  }
}

// Zero is accepted, so "wait 0" is valid and holds the script up for no frame.
std::int64_t Frames(const std::string& word, const Limits& limits) {
  const auto value = ParseInteger(word);
  if (!value || *value < 0 || *value > limits.maxFrames) {
    throw BadLine{Quoted(word) + " is not a whole number of frames from 0 to " +
                  std::to_string(limits.maxFrames)};
  }
  return *value;
}

float Units(const std::string& word) {
  const auto value = ParseFloat(word);
  if (!value || std::abs(*value) > kMaxTouchUnits) {
    // The bound is spelled out in this text and has to change together with kMaxTouchUnits.
    throw BadLine{Quoted(word) + " is not a number of screen units from -10000 to 10000"};
  }
  return *value;
}

ScriptCommand ParseTouch(const Words& w, const Limits&) {
  if (w.size() < 2)
    throw BadLine{"'touch' needs a phase: began, moved, stationary, ended, canceled"};
  const std::string& phase = w[1];
  // Drops "touch", so that the phase takes the command's place in the count and in its message:
  // "touch began 10 20" is checked as "began" with two arguments. The check has to come before
  // w[2] and w[3] are read.
  const Words rest(w.begin() + 1, w.end());
  if (phase == "began") {
    RequireCount(rest, 2, 2);
    return script::TouchBegan{Units(w[2]), Units(w[3])};
  }
  if (phase == "moved") {
    RequireCount(rest, 2, 2);
    return script::TouchMoved{Units(w[2]), Units(w[3])};
  }
  RequireCount(rest, 0, 0);
  if (phase == "stationary") return script::TouchStationary{};
  if (phase == "ended") return script::TouchEnded{};
  if (phase == "canceled") return script::TouchCanceled{};
  throw BadLine{"unknown touch phase " + Quoted(phase)};
}

ScriptCommand ParseSwipe(const Words& w, const Limits&) {
  constexpr float kDefaultPixels = 200.0f;
  RequireCount(w, 1, 2);
  const float pixels = w.size() == 3 ? Units(w[2]) : kDefaultPixels;
  // The direction comes from the word alone, so a negative length is refused and does not reverse
  // the swipe. Upwards is positive y: "swipe down 50" gives {0, -50}.
  if (pixels <= 0.0f) throw BadLine{"a swipe needs a positive length"};
  const std::string& direction = w[1];
  if (direction == "left") return script::Swipe{-pixels, 0.0f};
  if (direction == "right") return script::Swipe{pixels, 0.0f};
  if (direction == "up") return script::Swipe{0.0f, pixels};
  if (direction == "down") return script::Swipe{0.0f, -pixels};
  throw BadLine{"unknown swipe direction " + Quoted(direction)};
}

ScriptCommand ParseTap(const Words& w, const Limits& limits) {
  constexpr std::int64_t kDefaultHold = 5;
  RequireCount(w, 0, 1);
  return script::Tap{w.size() == 2 ? Frames(w[1], limits) : kDefaultHold};
}

ScriptCommand ParsePress(const Words& w, const Limits&) {
  if (w.size() < 2) throw BadLine{"'press' needs the name of a button or toggle"};
  // Object names may hold spaces: the rest of the line is the name.
  std::string name = w[1];
  // The words were split at any whitespace and are joined by one space, so a run of blanks between
  // them shrinks to one.
  for (std::size_t i = 2; i < w.size(); ++i) name += " " + w[i];
  return script::Press{name};
}

template <class Command>
ScriptCommand ParseBare(const Words& w, const Limits&) {
  RequireCount(w, 0, 0);
  return Command{};
}

struct CommandRow {
  ScriptCommandInfo info;
  std::function<ScriptCommand(const Words&, const Limits&)> parse;
};

// A row here makes a command known to both the parser and the usage list. A new command type also
// has to join the ScriptCommand variant and be handled where commands are executed.
const CommandRow kCommands[] = {
    {{"wait", "wait FRAMES", "let FRAMES frames run"},
     [](const Words& w, const Limits& limits) -> ScriptCommand {
       RequireCount(w, 1, 1);
       return script::Wait{Frames(w[1], limits)};
     }},
    {{"touch", "touch began X Y | moved DX DY | stationary | ended | canceled",
      "one phase of the finger, a frame each"},
     ParseTouch},
    {{"swipe", "swipe left|right|up|down [UNITS]", "a finger moved from the screen's centre"},
     ParseSwipe},
    {{"tap", "tap [FRAMES]", "a finger held still for FRAMES frames (default 5), then lifted"},
     ParseTap},
    {{"capture", "capture FILE", "a PNG of the next frame"},
     [](const Words& w, const Limits&) -> ScriptCommand {
       // Takes a single word, so unlike a name after "press", the file cannot contain spaces.
       RequireCount(w, 1, 1);
       return script::Capture{w[1]};
     }},
    {{"press", "press NAME", "click the button or toggle named NAME"}, ParsePress},
    {{"offline", "offline", "the network becomes unreachable"}, ParseBare<script::Offline>},
    {{"online", "online", "the network becomes reachable"}, ParseBare<script::Online>},
    {{"quit", "quit", "end the run here"}, ParseBare<script::Quit>},
};

}  // namespace

std::span<const ScriptCommandInfo> ScriptCommandTable() {
  // Built on the first call and kept for the life of the program, which keeps the returned span
  // valid.
  static const auto infos = [] {
    std::vector<ScriptCommandInfo> list;
    for (const CommandRow& row : kCommands) list.push_back(row.info);
    return list;
  }();
  return infos;
}

std::vector<ScriptLine> ParseScript(std::string_view text, std::string_view sourceName,
                                    std::int64_t maxFrames) {
  const Limits limits{maxFrames};
  std::vector<ScriptLine> lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so the number matches the one an editor
    // shows.
    ++number;
    // A '#' starts a comment wherever it stands, even inside a name or file.
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream wordStream(raw);
    Words words;
    for (std::string word; wordStream >> word;) words.push_back(word);
    if (words.empty()) continue;
    const auto row =
        std::ranges::find(kCommands, words[0], [](const CommandRow& r) { return r.info.name; });
    try {
      // Thrown inside the try so that an unknown command is reported with its place like any other
      // bad line.
      if (row == std::end(kCommands)) throw BadLine{"unknown command " + Quoted(words[0])};
      lines.push_back({number, row->parse(words, limits)});
    } catch (const BadLine& bad) {
      throw UsageError(Printable(sourceName) + ":" + std::to_string(number) + ": " + bad.why);
    }
  }
  return lines;
}

}  // namespace rollway
