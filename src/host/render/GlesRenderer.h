#pragma once

#include "host/render/GlTextureCache.h"
#include "host/render/RenderStats.h"
#include "host/render/UiRenderer.h"
#include "host/render/WorldRenderer.h"
#include "platform/Color.h"

namespace rollway {

class Scene;
struct Screen;

// Renders a finished frame into the current GL framebuffer: the main camera's view of the
// world (or its background alone), then the UI over it. Needs a current GL context.
class GlesRenderer {
 public:
  explicit GlesRenderer(bool gles);

  void Render(const Scene& scene, const Screen& screen);
  // Does now, into the back buffer, what the first frames shown would otherwise stop for: the
  // textures and fonts of every widget, and, the first time, a render of the scene that makes
  // the GL driver compile its shaders. For a frame that is not shown; the next Render draws
  // over it.
  void Prepare(const Scene& scene, const Screen& screen);
  // The whole screen in one colour, before there is a scene to show.
  void Clear(Color background, const Screen& screen);
  // What the last Render drew.
  const RenderStats& Stats() const { return stats_; }

 private:
  GlTextureCache textures_;
  WorldRenderer world_;
  UiRenderer ui_;
  RenderStats stats_;
  bool compiled_ = false;
};

}  // namespace rollway
