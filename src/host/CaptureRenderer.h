#pragma once

#include <memory>

namespace rollway {

class Engine;
class GlesRenderer;
class PngScreenCapture;
class SdlGlWindow;

// The headless host's renderer: it renders a frame only when a capture asks for it, into an
// offscreen GL surface made on first use (EGL with no window; a hidden window of the display
// where the offscreen driver is missing).
class CaptureRenderer {
 public:
  CaptureRenderer(Engine& engine, PngScreenCapture& capture);
  ~CaptureRenderer();
  CaptureRenderer(const CaptureRenderer&) = delete;
  CaptureRenderer& operator=(const CaptureRenderer&) = delete;

  // Host only: the render stage.
  void RenderIfCapturing();

 private:
  Engine& engine_;
  PngScreenCapture& capture_;
  std::unique_ptr<SdlGlWindow> window_;
  std::unique_ptr<GlesRenderer> renderer_;
};

}  // namespace rollway
