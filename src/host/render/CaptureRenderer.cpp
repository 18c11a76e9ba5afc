#include "host/render/CaptureRenderer.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "host/engine/Engine.h"
#include "host/render/GlesRenderer.h"
#include "host/render/PngScreenCapture.h"
#include "host/window/SdlGlWindow.h"

namespace rollway {
namespace {

struct OffscreenGl {
  explicit OffscreenGl(const WindowOptions& options) : window(options), renderer(window.IsGles()) {}
  SdlGlWindow window;
  GlesRenderer renderer;
};

OffscreenGl* MakeOffscreenGl(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  try {
    return new OffscreenGl(options);
  } catch (const std::runtime_error&) {
    options.offscreen = false;
    return new OffscreenGl(options);
  }
}

// One surface per screen size, never torn down: a GL driver unloaded at exit leaves its
// allocations looking leaked, and a context per run would cost more than the frames it renders.
OffscreenGl& SharedOffscreenGl(int width, int height) {
  static auto* const surfaces = new std::map<std::pair<int, int>, OffscreenGl*>();
  OffscreenGl*& gl = (*surfaces)[{width, height}];
  if (gl == nullptr) gl = MakeOffscreenGl(width, height);
  gl->window.MakeCurrent();
  return *gl;
}

}  // namespace

void CaptureRenderer::RenderIfCapturing() {
  if (!capture_.Pending()) return;
  const Screen& screen = engine_.GetScreen();
  const int width = static_cast<int>(std::lround(screen.width));
  const int height = static_cast<int>(std::lround(screen.height));
  OffscreenGl& gl = SharedOffscreenGl(width, height);
  gl.renderer.Render(engine_.GetScene(), screen);
  capture_.WritePending(width, height);
}

}  // namespace rollway
