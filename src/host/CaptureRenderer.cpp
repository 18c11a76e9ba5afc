#include "host/CaptureRenderer.h"

#include <stdexcept>

#include "host/Engine.h"
#include "host/GlesRenderer.h"
#include "host/PngScreenCapture.h"
#include "host/SdlGlWindow.h"

namespace rollway {
namespace {

struct OffscreenGl {
  explicit OffscreenGl(const WindowOptions& options) : window(options), renderer(window.IsGles()) {}
  SdlGlWindow window;
  GlesRenderer renderer;
};

OffscreenGl* MakeOffscreenGl() {
  WindowOptions options;
  options.offscreen = true;
  try {
    return new OffscreenGl(options);
  } catch (const std::runtime_error&) {
    options.offscreen = false;
    return new OffscreenGl(options);
  }
}

// Never torn down: a GL driver unloaded at exit leaves its allocations looking leaked, and a
// context per run would cost more than the frames it renders.
OffscreenGl& SharedOffscreenGl() {
  static OffscreenGl* const gl = MakeOffscreenGl();
  return *gl;
}

}  // namespace

void CaptureRenderer::RenderIfCapturing() {
  if (!capture_.Pending()) return;
  OffscreenGl& gl = SharedOffscreenGl();
  Screen& screen = engine_.GetScreen();
  const Vector2 size = gl.window.DrawableSize();
  screen.width = size.x;
  screen.height = size.y;
  gl.renderer.Render(engine_.GetScene(), screen);
  capture_.WritePending(static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace rollway
