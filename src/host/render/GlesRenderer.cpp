#include "host/render/GlesRenderer.h"

#include "platform/Camera.h"
#include "platform/Screen.h"
#include "platform/UiOrder.h"

namespace rollway {

GlesRenderer::GlesRenderer(bool gles) : world_(gles, textures_), ui_(gles, textures_) {
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
}

void GlesRenderer::ClearWhole(GLbitfield buffers) const {
  // Under a scissor the driver would clear by drawing, with shaders of its own to compile that no
  // frame shown uses (about 6 ms): the compiling render clears whole, as they do.
  if (compiling_) glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(buffers);
  if (compiling_) glEnable(GL_SCISSOR_TEST);
}

void GlesRenderer::ClearBound(Color background) const {
  glClearColor(background.r, background.g, background.b, 1.0f);
  ClearWhole(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlesRenderer::Clear(Color background, const Screen& screen) {
  glViewport(0, 0, static_cast<GLsizei>(screen.width), static_cast<GLsizei>(screen.height));
  ClearBound(background);
}

void GlesRenderer::Prepare(const Scene& scene, const Screen& screen) {
  // The fonts bake on their own threads while the shaders compile here.
  ui_.PrepareAhead(scene, screen);
  if (compiled_) return;
  // Into one pixel: the driver compiles for every draw all the same, and has next to nothing
  // to rasterise.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  compiling_ = true;
  Render(scene, screen);
  compiling_ = false;
  glDisable(GL_SCISSOR_TEST);
  compiled_ = true;
}

void GlesRenderer::PrepareMore() {
  // A share of a 60 Hz frame that leaves room for the frame's own work.
  constexpr std::chrono::microseconds kBudget{2000};
  ui_.PrepareListed(kBudget);
  // A while after the first shown frame and one a frame: not in the frames the window needs
  // first, nor all in one. Into one pixel of a picture shown already, cleared before the next.
  constexpr int kCoverStatesFrom = 30;
  const int state = preparedFrames_ - kCoverStatesFrom;
  if (state >= UiRenderer::kCoverStates) return;
  ++preparedFrames_;
  if (state < 0) return;
  Screen pixel;
  pixel.width = 1.0f;
  pixel.height = 1.0f;
  RenderStats unseen;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  ui_.CompileCoverState(state, pixel, unseen);
  glDisable(GL_SCISSOR_TEST);
}

void GlesRenderer::Render(const Scene& scene, const Screen& screen) {
  const Camera* camera = Camera::Main(scene);
  const Color background = camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
  const bool scaled = worldScale_ < 1.0f;
  if (scaled) {
    scaledWorld_.Begin(static_cast<int>(screen.width), static_cast<int>(screen.height),
                       worldScale_);
    ClearBound(background);
  } else {
    Clear(background, screen);
  }
  stats_ = RenderStats{};
  // Walked once a frame: the covers are marked twice and the widgets drawn in this order.
  const std::vector<GameObject*> uiOrder = UiDrawOrder(scene);
  const std::vector<ScreenRect> covers = UiRenderer::Covers(uiOrder, screen);
  if (camera != nullptr && screen.height > 0.0f) {
    ui_.MarkCovered(covers, screen, stats_);
    const float pixelsHigh = screen.height * (scaled ? worldScale_ : 1.0f);
    world_.Draw(scene, *camera, screen.width / screen.height, pixelsHigh, stats_);
  }
  if (scaled) scaledWorld_.Present();
  // The world's depths would hide the UI: only the covers' marks are kept for it.
  ClearWhole(GL_DEPTH_BUFFER_BIT);
  ui_.MarkCovered(covers, screen, stats_);
  ui_.Draw(uiOrder, screen, stats_);
}

}  // namespace rollway
