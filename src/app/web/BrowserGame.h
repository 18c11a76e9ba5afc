#pragma once

#include <cstdint>
#include <string>

#include "app/web/ConsoleDebug.h"
#include "app/web/WorldScale.h"
#include "app/window/ScreenshotNames.h"
#include "app/window/WindowPlay.h"
#include "host/engine/Engine.h"
#include "host/network/BrowserNetwork.h"
#include "host/services/BrowserShareSheet.h"
#include "host/storage/DataFolder.h"
#include "host/window/SdlGlWindow.h"
#include "platform/Screen.h"
#include "platform/Vector2.h"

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
  // What the page's edges hide, in CSS pixels, as the page reads its safe-area insets.
  void SetSafeArea(const Screen::Insets& cssPixels) { safeAreaCss_ = cssPixels; }
  // The browser took the GL context away (the run pauses, nothing is drawn) or gave it back
  // (everything drawn is made again, and the pause menu shows).
  void ContextLost();
  void ContextRestored();

 private:
  void HandleEvent(const SDL_Event& event);
  // The canvas's backing store follows its CSS box at the device's pixel ratio.
  Vector2 FitCanvas();

  ConsoleDebug debug_;  // before the layers that write to it
  DataFolder data_;
  SdlGlWindow window_;
  Engine engine_;
  BrowserNetwork network_;
  ScreenshotNames sharedNames_;
  BrowserShareSheet shareSheet_;
  WindowPlay play_;
  Screen::Insets safeAreaCss_;
  bool contextLost_ = false;
  WorldScale worldScale_;
  double lastFrame_ = 0.0;
  std::int64_t frames_ = 0;
  bool shown_ = false;
};

}  // namespace rollway
