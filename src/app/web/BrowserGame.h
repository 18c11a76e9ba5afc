#pragma once

#include <cstdint>
#include <string>

#include "app/web/ConsoleDebug.h"
#include "app/window/WindowPlay.h"
#include "host/engine/Engine.h"
#include "host/network/BrowserNetwork.h"
#include "host/services/BrowserShareSheet.h"
#include "host/storage/DataFolder.h"
#include "host/window/SdlGlWindow.h"

union SDL_Event;

namespace rollway {

// Scene 0 on the page's canvas, one frame per animation frame of the browser. Touch, the mouse
// as a finger, the keyboard and gamepads play as in the windowed game; hiding the page pauses
// the run. The page may name rollway-server's address (its config.json or ?server=): the game
// then plays online.
class BrowserGame {
 public:
  explicit BrowserGame(std::uint32_t seed);
  BrowserGame(const BrowserGame&) = delete;
  BrowserGame& operator=(const BrowserGame&) = delete;

  void Frame();
  void PageHidden();
  // The headless runner's summary of the game as it stands.
  std::string Summary();

 private:
  void HandleEvent(const SDL_Event& event);

  ConsoleDebug debug_;  // before the layers that write to it
  DataFolder data_;
  SdlGlWindow window_;
  Engine engine_;
  BrowserNetwork network_;
  BrowserShareSheet shareSheet_;
  WindowPlay play_;
  double lastFrame_ = 0.0;
  std::int64_t frames_ = 0;
  bool shown_ = false;
};

}  // namespace rollway
