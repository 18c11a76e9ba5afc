#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/window/WindowPlacement.h"
#include "platform/Color.h"
#include "platform/Vector2.h"

struct SDL_Window;

namespace rollway {

struct WindowOptions {
  int width = 720;
  int height = 1280;
  std::optional<int> x;  // none, or off every display: centred
  std::optional<int> y;
  bool fullscreen = false;  // the desktop's own resolution, no mode change
  bool offscreen = false;   // no window on any display: for captures of a headless run
  std::string title = "Rollway";
  // Cleared to as soon as the window opens, and shown by the first Swap: the driver clears while
  // the caller goes on setting up.
  std::optional<Color> firstColor;
};

// An SDL window with a current GL context: OpenGL ES 3.0 where the driver offers it, else a
// desktop 3.3 core context running the same shaders. Throws std::runtime_error when neither
// can be made.
class SdlGlWindow {
 public:
  explicit SdlGlWindow(const WindowOptions& options);
  // For rendering offscreen: EGL with no window, or a hidden window where the offscreen driver
  // is missing. Throws as the constructor does when neither can be made.
  static std::unique_ptr<SdlGlWindow> Offscreen(int width, int height);
  // Sets the software GL driver's thread count, unless the environment sets it. The constructor
  // does too, but a program calls it first, before it starts threads of its own.
  static void SuitSoftwareRasteriser();
  ~SdlGlWindow();
  SdlGlWindow(const SdlGlWindow&) = delete;
  SdlGlWindow& operator=(const SdlGlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  bool IsGles() const { return gles_; }
  // In pixels, which on a high-DPI display are more than the window's size in points.
  Vector2 DrawableSize() const;
  void Swap();
  // Makes this window's context the current one, where several exist.
  void MakeCurrent();

  // Where no window manager holds the least size, the window grows back to it after a resize.
  void KeepMinimumSize();
  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;
  // The windowed size and place, also while fullscreen: what the next launch opens with.
  WindowPlacement Placement() const;
  // Pixels as RGBA bytes, row by row from the top.
  void SetIcon(const std::vector<std::uint8_t>& rgba, int width, int height);

 private:
  bool TryCreate(const WindowOptions& options, bool gles);
  void Remember();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = true;
  WindowPlacement windowed_;  // the last windowed size and place
};

}  // namespace rollway
