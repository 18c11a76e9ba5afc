#include "host/CaptureRenderer.h"

#include <cmath>
#include <stdexcept>

#include "host/Engine.h"
#include "host/GlesRenderer.h"
#include "host/PngScreenCapture.h"
#include "host/SdlGlWindow.h"

namespace rollway {

CaptureRenderer::CaptureRenderer(Engine& engine, PngScreenCapture& capture)
    : engine_(engine), capture_(capture) {}

CaptureRenderer::~CaptureRenderer() {
  renderer_.reset();  // GL objects go while their context lives
}

void CaptureRenderer::RenderIfCapturing() {
  if (!capture_.Pending()) return;
  Screen& screen = engine_.GetScreen();
  if (!window_) {
    WindowOptions options;
    options.width = static_cast<int>(std::lround(screen.width));
    options.height = static_cast<int>(std::lround(screen.height));
    options.offscreen = true;
    try {
      window_ = std::make_unique<SdlGlWindow>(options);
    } catch (const std::runtime_error&) {
      options.offscreen = false;
      window_ = std::make_unique<SdlGlWindow>(options);
    }
    renderer_ = std::make_unique<GlesRenderer>(window_->IsGles());
  }
  const Vector2 size = window_->DrawableSize();
  screen.width = size.x;
  screen.height = size.y;
  renderer_->Render(engine_.GetScene(), screen);
  capture_.WritePending(static_cast<int>(size.x), static_cast<int>(size.y));
}

}  // namespace rollway
