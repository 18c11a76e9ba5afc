#include "app/runner/Script.h"

#include <functional>
#include <map>
#include <sstream>

#include "app/runner/NumberParsing.h"
#include "app/runner/UsageError.h"

namespace rollway {
namespace {

using Words = std::vector<std::string>;
using CommandParser = std::function<ScriptCommand(const Words&)>;

// Thrown by the parsers below; ParseScript adds the place.
struct BadLine {
  std::string why;
};

void RequireCount(const Words& words, std::size_t min, std::size_t max) {
  const std::size_t args = words.size() - 1;
  if (args < min || args > max) {
    throw BadLine{
        "'" + words[0] + "' takes " +
        (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
        " argument(s), got " + std::to_string(args)};
  }
}

std::int64_t Count(const std::string& word, std::int64_t min) {
  const auto value = ParseInteger(word);
  if (!value || *value < min || *value > 100'000'000) {
    throw BadLine{"'" + word + "' is not a whole number of at least " + std::to_string(min)};
  }
  return *value;
}

float Number(const std::string& word) {
  const auto value = ParseFloat(word);
  if (!value) throw BadLine{"'" + word + "' is not a number"};
  return *value;
}

ScriptCommand ParseTouch(const Words& w) {
  if (w.size() < 2)
    throw BadLine{"'touch' needs a phase: began, moved, stationary, ended, canceled"};
  const std::string& phase = w[1];
  const Words rest(w.begin() + 1, w.end());
  if (phase == "began") {
    RequireCount(rest, 2, 2);
    return script::TouchBegan{Number(w[2]), Number(w[3])};
  }
  if (phase == "moved") {
    RequireCount(rest, 2, 2);
    return script::TouchMoved{Number(w[2]), Number(w[3])};
  }
  RequireCount(rest, 0, 0);
  if (phase == "stationary") return script::TouchStationary{};
  if (phase == "ended") return script::TouchEnded{};
  if (phase == "canceled") return script::TouchCanceled{};
  throw BadLine{"unknown touch phase '" + phase + "'"};
}

ScriptCommand ParseSwipe(const Words& w) {
  constexpr float kDefaultPixels = 200.0f;
  RequireCount(w, 1, 2);
  const float pixels = w.size() == 3 ? Number(w[2]) : kDefaultPixels;
  if (pixels <= 0.0f) throw BadLine{"a swipe needs a positive length"};
  const std::string& direction = w[1];
  if (direction == "left") return script::Swipe{-pixels, 0.0f};
  if (direction == "right") return script::Swipe{pixels, 0.0f};
  if (direction == "up") return script::Swipe{0.0f, pixels};
  if (direction == "down") return script::Swipe{0.0f, -pixels};
  throw BadLine{"unknown swipe direction '" + direction + "'"};
}

ScriptCommand ParseTap(const Words& w) {
  constexpr std::int64_t kDefaultHold = 5;
  RequireCount(w, 0, 1);
  return script::Tap{w.size() == 2 ? Count(w[1], 0) : kDefaultHold};
}

const std::map<std::string, CommandParser>& Parsers() {
  static const std::map<std::string, CommandParser> parsers = {
      {"wait",
       [](const Words& w) -> ScriptCommand {
         RequireCount(w, 1, 1);
         return script::Wait{Count(w[1], 0)};
       }},
      {"touch", ParseTouch},
      {"swipe", ParseSwipe},
      {"tap", ParseTap},
      {"capture",
       [](const Words& w) -> ScriptCommand {
         RequireCount(w, 1, 1);
         return script::Capture{w[1]};
       }},
      {"press",
       [](const Words& w) -> ScriptCommand {
         if (w.size() < 2) throw BadLine{"'press' needs the name of a button or toggle"};
         // Object names may hold spaces: the rest of the line is the name.
         std::string name = w[1];
         for (std::size_t i = 2; i < w.size(); ++i) name += " " + w[i];
         return script::Press{name};
       }},
      {"offline",
       [](const Words& w) -> ScriptCommand {
         RequireCount(w, 0, 0);
         return script::Offline{};
       }},
      {"online",
       [](const Words& w) -> ScriptCommand {
         RequireCount(w, 0, 0);
         return script::Online{};
       }},
      {"quit",
       [](const Words& w) -> ScriptCommand {
         RequireCount(w, 0, 0);
         return script::Quit{};
       }},
  };
  return parsers;
}

}  // namespace

std::vector<ScriptLine> ParseScript(std::string_view text, std::string_view sourceName) {
  std::vector<ScriptLine> lines;
  std::istringstream in{std::string(text)};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream wordStream(raw);
    Words words;
    for (std::string word; wordStream >> word;) words.push_back(word);
    if (words.empty()) continue;
    const auto parser = Parsers().find(words[0]);
    try {
      if (parser == Parsers().end()) throw BadLine{"unknown command '" + words[0] + "'"};
      lines.push_back({number, parser->second(words)});
    } catch (const BadLine& bad) {
      throw UsageError(std::string(sourceName) + ":" + std::to_string(number) + ": " + bad.why);
    }
  }
  return lines;
}

}  // namespace rollway
