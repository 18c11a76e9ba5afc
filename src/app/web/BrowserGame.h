#pragma once

#include <cstdint>
#include <string>

#include "host/BrowserNetwork.h"
#include "host/Engine.h"
#include "host/GlesRenderer.h"
#include "host/ParticleSimulator.h"
#include "host/PngScreenCapture.h"
#include "host/SdlGlWindow.h"
#include "host/SdlTouchInput.h"

union SDL_Event;

namespace rollway {

// Scene 0 on the page's canvas, one frame per animation frame of the browser. Touch, the mouse
// as a finger and the keyboard play as in the windowed game; hiding the page pauses the run.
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
  void PauseRun();
  void FitScreen();

  SdlGlWindow window_;
  Engine engine_;
  BrowserNetwork network_;
  SdlTouchInput touch_;
  PngScreenCapture capture_;
  GlesRenderer renderer_;
  ParticleSimulator particles_;
  double lastFrame_ = 0.0;
  std::int64_t frames_ = 0;
};

}  // namespace rollway
