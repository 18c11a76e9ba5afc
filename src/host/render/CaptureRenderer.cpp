#include "host/render/CaptureRenderer.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "host/engine/Engine.h"
#include "host/render/GlesRenderer.h"
#include "host/render/PngScreenCapture.h"
#include "host/window/SdlGlWindow.h"

namespace rollway {
namespace {

struct OffscreenGl {
  OffscreenGl(int width, int height)
      : window(SdlGlWindow::Offscreen(width, height)), renderer(window->IsGles()) {}
  std::unique_ptr<SdlGlWindow> window;
  GlesRenderer renderer;
};

// One surface per screen size, never torn down: a GL driver unloaded at exit leaves its
// allocations looking leaked, and a context per run would cost more than the frames it renders.
OffscreenGl& SharedOffscreenGl(int width, int height) {
  static auto* const surfaces = new std::map<std::pair<int, int>, OffscreenGl*>();
  OffscreenGl*& gl = (*surfaces)[{width, height}];
  if (gl == nullptr) gl = new OffscreenGl(width, height);
  gl->window->MakeCurrent();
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
