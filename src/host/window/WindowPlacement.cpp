/*
 * Stores a window's size, place and fullscreen flag as key=value lines, and adjusts them to a
 * display. Load reads the text and Parse checks each value against its range; Save writes what
 * Format produces. FittedInto works on a copy, shrinking first and moving second, because the move
 * depends on the final size.
 */
#include "host/window/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "host/storage/SmallFile.h"
#include "host/storage/WholeFile.h"

namespace rollway {
namespace {

std::optional<int> ParseInt(std::string_view text, int min, int max) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "720px" and " 720" are both refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  if (value < min || value > max) return {};
  return value;
}

}  // namespace

WindowPlacement WindowPlacement::FittedInto(const DisplayArea& area) const {
  WindowPlacement fitted = *this;
  if (area.width <= 0 || area.height <= 0) return fitted;
  if (width > area.width || height > area.height) {
    // For 720x1280 on 1920x1080 the height decides: 0.9 * 0.84375 is about 0.759, giving 546x972.
    const double scale = 0.9 * std::min(static_cast<double>(area.width) / width,
                                        static_cast<double>(area.height) / height);
    fitted.width = std::max(kMinWidth, static_cast<int>(width * scale));
    fitted.height = std::max(kMinHeight, static_cast<int>(height * scale));
    // Shrunk, it goes where a first launch puts it: in the middle.
    if (x && y) {
      // Continuing that example with the area at 0,0, the corner lands at 687,54.
      fitted.x = area.x + (area.width - fitted.width) / 2;
      fitted.y = area.y + (area.height - fitted.height) / 2;
    }
  }
  if (fitted.x && fitted.y) {
    // Moved in only as far as it must be to lie wholly on the display.
    fitted.x = std::clamp(*fitted.x, area.x, std::max(area.x, area.x + area.width - fitted.width));
    // The inner max matters when the least size exceeds the area: the upper bound would fall below
    // the lower one, which std::clamp does not allow. The window then starts at the area's edge
    // and overhangs the far side.
    fitted.y =
        std::clamp(*fitted.y, area.y, std::max(area.y, area.y + area.height - fitted.height));
  }
  return fitted;
}

WindowPlacement WindowPlacement::Parse(const std::string& text) {
  WindowPlacement placement;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);
    // A side that is too small is raised to the least; anything unreadable keeps its default.
    if (key == "width") {
      // A width of 100 becomes 320, while 0 or 20000 is out of range and changes nothing.
      if (auto v = ParseInt(value, 1, kMaxSide)) placement.width = std::max(*v, kMinWidth);
    } else if (key == "height") {
      if (auto v = ParseInt(value, 1, kMaxSide)) placement.height = std::max(*v, kMinHeight);
    } else if (key == "x") {
      // Unlike a side, an unreadable coordinate clears the one held so far. Negative values are
      // valid, as displays can lie left of or above the origin.
      placement.x = ParseInt(value, -kMaxSide * 4, kMaxSide * 4);
    } else if (key == "y") {
      placement.y = ParseInt(value, -kMaxSide * 4, kMaxSide * 4);
    } else if (key == "fullscreen") {
      placement.fullscreen = value == "1";
    }
  }
  // A place needs both coordinates; one alone is dropped.
  if (!placement.x || !placement.y) placement.x = placement.y = std::nullopt;
  return placement;
}

std::string WindowPlacement::Format() const {
  std::ostringstream out;
  out << "width=" << width << "\nheight=" << height << '\n';
  if (x && y) out << "x=" << *x << "\ny=" << *y << '\n';
  out << "fullscreen=" << (fullscreen ? 1 : 0) << '\n';
  return out.str();
}

WindowPlacement WindowPlacement::Load(const std::filesystem::path& file) {
  const std::optional<std::string> text = ReadSmallFile(file);
  return text ? Parse(*text) : WindowPlacement{};
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
  return WriteWholeFile(file, Format()).empty();
}

}  // namespace rollway
