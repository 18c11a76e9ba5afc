/*
 * Opens an SDL window with a GL context, trying OpenGL ES 3.0 first and desktop core 3.3 second,
 * and releases both in the destructor. A failed construction throws after undoing its own steps,
 * because the destructor does not run then.
 */
#include "host/SdlGlWindow.h"

#include <stdexcept>

#include <SDL.h>

namespace rollway {

SdlGlWindow::SdlGlWindow(const WindowOptions& options) {
  if (options.offscreen) {
    // SDL reads the hint when video starts, so it is set before the init; the other branch clears
    // an offscreen choice left by an earlier attempt.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  if (!TryCreate(options, true) && !TryCreate(options, false)) {
    // Copied first, since the shutdown may replace SDL's error text.
    const std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot create a GL context: " + why);
  }
  // Vsync where the display offers it; the frame loop paces itself either way.
  if (!options.offscreen) SDL_GL_SetSwapInterval(1);
}

SdlGlWindow::~SdlGlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlGlWindow::TryCreate(const WindowOptions& options, bool gles) {
  // Attributes apply to windows created afterwards and outlive a failed try, so each try starts
  // from the defaults.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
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
  // In pixels, which on a high-DPI display can exceed the window size asked for.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlGlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace rollway
