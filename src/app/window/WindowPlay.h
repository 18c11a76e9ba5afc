#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/window/DesktopControls.h"
#include "host/input/SdlTouchInput.h"
#include "host/render/GlesRenderer.h"
#include "host/render/ParticleSimulator.h"
#include "host/render/PngScreenCapture.h"
#include "platform/Vector2.h"

union SDL_Event;

namespace rollway {

class Engine;

// Scene 0 played on a window, in the desktop's window and on the page alike: touch, the mouse,
// keys and gamepads in, particles moved after each frame, and each frame drawn with the
// captures it asked for. Needs the window's GL context current from construction on.
class WindowPlay {
 public:
  // Told, after each frame is drawn, of the capture files that frame wrote.
  using AfterRender = std::function<void(const std::vector<std::filesystem::path>& written)>;

  WindowPlay(Engine& engine, bool gles, std::filesystem::path captureFolder,
             AfterRender afterRender);
  WindowPlay(const WindowPlay&) = delete;
  WindowPlay& operator=(const WindowPlay&) = delete;

  // The keys' and gamepads' actions, then the finger.
  WindowRequest HandleEvent(const SDL_Event& event);
  // The screen and the touch units follow the window's drawable size.
  void FitScreen(Vector2 drawable);
  void RunFrame(Vector2 drawable, float realDelta);

  DesktopControls& Controls() { return controls_; }
  PngScreenCapture& Capture() { return capture_; }
  GlesRenderer& Renderer() { return *renderer_; }
  // A new renderer, with every program, mesh, texture and font made again: for a GL context
  // that was lost and given back, in which the old ones no longer exist.
  void RebuildRenderer();

 private:
  Engine& engine_;
  SdlTouchInput touch_;
  DesktopControls controls_{engine_, touch_};
  PngScreenCapture capture_;
  bool gles_;
  std::unique_ptr<GlesRenderer> renderer_;
  ParticleSimulator particles_;
};

}  // namespace rollway
