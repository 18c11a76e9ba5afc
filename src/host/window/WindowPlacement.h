#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rollway {

// Where the window was and how big, remembered across launches in a file of its own in the data
// folder. A file that is missing or damaged gives the defaults, field by field.
struct WindowPlacement {
  // Below this the game screen's layout stops being readable.
  static constexpr int kMinWidth = 320;
  static constexpr int kMinHeight = 480;
  static constexpr int kMaxSide = 16384;

  int width = 720;
  int height = 1280;
  std::optional<int> x;  // none: centred
  std::optional<int> y;
  bool fullscreen = false;

  static WindowPlacement Parse(const std::string& text);
  std::string Format() const;

  // The usable part of the display the window opens on, in desktop coordinates.
  struct DisplayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // At every launch, so that a window saved on a larger display still shows all of itself: one
  // larger than the area (720x1280 on a 1080-line screen) keeps its shape and shrinks to 90 % of
  // it, leaving room for the window's frame, never below the least size, and is centred; a
  // remembered place is moved in as far as the window must be to lie on the area. Without one the
  // window is centred by the system.
  WindowPlacement FittedInto(const DisplayArea& area) const;

  static WindowPlacement Load(const std::filesystem::path& file);
  // Written beside and renamed into place: a crash mid-write leaves the old file. False when
  // the folder cannot be written.
  bool Save(const std::filesystem::path& file) const;

  bool operator==(const WindowPlacement&) const = default;
};

inline constexpr const char* kWindowPlacementFileName = "window.ini";

}  // namespace rollway
