#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "app/web/BrowserGame.h"
#include "host/engine/LogSinks.h"

namespace {

// Lives as long as the page: the browser's frame loop calls into it after main has returned.
std::unique_ptr<rollway::BrowserGame> game;
std::string lastSummary;

// clang-format off
EM_JS(void, TellPageFailure, (const char* message), {
  if (Module.onFailure) Module.onFailure(UTF8ToString(message));
});
// clang-format on

void Frame() { game->Frame(); }

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden && game) game->PageHidden();
  return EM_FALSE;
}

}  // namespace

// The page's test hook: window.rollway.summary() parses this.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rollway_summary() {
  lastSummary = game ? game->Summary() : "null";
  return lastSummary.c_str();
}

// The page's safe-area insets in CSS pixels, whenever they change.
extern "C" EMSCRIPTEN_KEEPALIVE void rollway_safe_area(double top, double right, double bottom,
                                                       double left) {
  if (!game) return;
  game->SetSafeArea({static_cast<float>(left), static_cast<float>(right), static_cast<float>(top),
                     static_cast<float>(bottom)});
}

int main() {
  static rollway::ScopedLogSink errors(std::make_shared<rollway::StderrLogSink>(true));
  // The mouse as a finger; touches make no mouse events, so nothing arrives twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    TellPageFailure(SDL_GetError());
    return 1;
  }
  try {
    game = std::make_unique<rollway::BrowserGame>(std::random_device{}());
  } catch (const std::runtime_error& error) {
    TellPageFailure(error.what());
    return 1;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
  emscripten_set_main_loop(Frame, 0, EM_FALSE);
  return 0;
}
