#pragma once

namespace rollway {

class Engine;
class PngScreenCapture;

// The headless host's renderer: it renders a frame only when a capture asks for it, into an
// offscreen GL surface (EGL with no window; a hidden window where the offscreen driver is
// missing) that is made on first use and shared by every run of the process.
class CaptureRenderer {
 public:
  CaptureRenderer(Engine& engine, PngScreenCapture& capture) : engine_(engine), capture_(capture) {}

  // Host only: the render stage.
  void RenderIfCapturing();

 private:
  Engine& engine_;
  PngScreenCapture& capture_;
};

}  // namespace rollway
