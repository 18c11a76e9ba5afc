#include "host/window/SdlGlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include <GLES3/gl3.h>
#include <SDL.h>

namespace rollway {
namespace {

// The usable area of the display a remembered place lies on; the first display's when it lies on
// none (a display that has since gone), which also takes a window that has no place.
std::optional<WindowPlacement::DisplayArea> AreaFor(const WindowPlacement& window) {
  std::optional<WindowPlacement::DisplayArea> first;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect display;
    if (SDL_GetDisplayUsableBounds(i, &display) != 0) continue;
    const WindowPlacement::DisplayArea area{display.x, display.y, display.w, display.h};
    if (!first) first = area;
    const SDL_Rect rect{window.x.value_or(0), window.y.value_or(0), window.width, window.height};
    if (window.x && window.y && SDL_HasIntersection(&rect, &display)) return area;
  }
  return first;
}

WindowPlacement Geometry(SDL_Window* window) {
  WindowPlacement placement;
  int x = 0;
  int y = 0;
  int top = 0;
  int left = 0;
  SDL_GetWindowSize(window, &placement.width, &placement.height);
  SDL_GetWindowPosition(window, &x, &y);
  // The frame's corner, where a window manager puts a new window: the same place next time.
  if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  placement.x = x - left;
  placement.y = y - top;
  return placement;
}

}  // namespace

void SdlGlWindow::SuitSoftwareRasteriser() {
#ifndef __EMSCRIPTEN__
  // llvmpipe starts a rasteriser thread per core: over a dozen of them wake, share out and wait
  // for a few milliseconds of shading a frame, and spend a third more processor time doing so
  // than four do, for the same pixels. A GPU's driver reads no such setting.
  constexpr int kRasteriserThreads = 4;
  const int threads = std::min(kRasteriserThreads, std::max(SDL_GetCPUCount(), 1));
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

SdlGlWindow::SdlGlWindow(const WindowOptions& options) {
  SuitSoftwareRasteriser();
  if (options.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  if (!TryCreate(options, true) && !TryCreate(options, false)) {
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a GL context: " + why);
  }
  if (options.offscreen) return;
#ifndef __EMSCRIPTEN__
  // A page's canvas takes whatever shape the page gives it: a minimum there squashes the picture.
  SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
#endif
  Remember();
  if (options.fullscreen) SetFullscreen(true);
  // Vsync where the display offers it (adaptive first); the frame loop paces itself either way.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (options.firstColor) {
    glClearColor(options.firstColor->r, options.firstColor->g, options.firstColor->b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
  }
}

std::unique_ptr<SdlGlWindow> SdlGlWindow::Offscreen(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  try {
    return std::make_unique<SdlGlWindow>(options);
  } catch (const std::runtime_error&) {
    options.offscreen = false;
    return std::make_unique<SdlGlWindow>(options);
  }
}

SdlGlWindow::~SdlGlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlWindow::TryCreate(const WindowOptions& options, bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  WindowPlacement place;
  place.width = options.width;
  place.height = options.height;
  place.x = options.x;
  place.y = options.y;
  if (const auto area = AreaFor(place); area && !options.offscreen) {
    place = place.FittedInto(*area);
  }
  const bool placed = place.x && place.y;
  window_ = SDL_CreateWindow(options.title.c_str(), placed ? *place.x : SDL_WINDOWPOS_CENTERED,
                             placed ? *place.y : SDL_WINDOWPOS_CENTERED, place.width, place.height,
                             flags);
  if (window_ == nullptr) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  return true;
}

Vector2 SdlGlWindow::DrawableSize() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlGlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlGlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void SdlGlWindow::KeepMinimumSize() {
  if (IsFullscreen()) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (width >= WindowPlacement::kMinWidth && height >= WindowPlacement::kMinHeight) return;
  SDL_SetWindowSize(window_, std::max(width, WindowPlacement::kMinWidth),
                    std::max(height, WindowPlacement::kMinHeight));
}

void SdlGlWindow::SetFullscreen(bool fullscreen) {
  if (fullscreen == IsFullscreen()) return;
  if (fullscreen) Remember();
  SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlGlWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlGlWindow::Remember() {
  if (!IsFullscreen()) windowed_ = Geometry(window_);
}

WindowPlacement SdlGlWindow::Placement() const {
  WindowPlacement placement = IsFullscreen() ? windowed_ : Geometry(window_);
  placement.fullscreen = IsFullscreen();
  return placement;
}

void SdlGlWindow::SetIcon(const std::vector<std::uint8_t>& rgba, int width, int height) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

}  // namespace rollway
