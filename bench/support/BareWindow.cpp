// The floor under the game's start-up: SDL opens the game's window with the same GL context and
// presents one cleared frame, timed into a frame log as the game's frames are; then it waits to
// be closed. Usage: bare_window FRAME_LOG

#include <GLES3/gl3.h>
#include <SDL.h>

#include "host/engine/FrameLog.h"
#include "host/window/SdlGlWindow.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  rollway::FrameLog log(argv[1]);
  if (!log.IsOpen() || SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  {
    rollway::SdlGlWindow window{rollway::WindowOptions{}};
    log.BeginFrame();
    const rollway::Vector2 size = window.DrawableSize();
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glClearColor(0.3f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.Swap();
    log.EndFrame();
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
  }
  SDL_Quit();
  return 0;
}
