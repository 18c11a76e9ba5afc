#pragma once

#include <GLES3/gl3.h>

#include "host/render/GlScaledTarget.h"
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
  // For a frame that is not shown, into the back buffer that the next Render draws over: the
  // first time, a render of the scene that makes the GL driver compile its shaders, so that the
  // first frame shown does not stop for it. The font is baked at every text's size, and the
  // scene's hidden sprites are listed for PrepareMore.
  void Prepare(const Scene& scene, const Screen& screen);
  // After a frame shown: some more of the sprites that the scene's screens will show, a little
  // at a time, so that none of them holds up a frame when it opens.
  void PrepareMore();
  // What the last Render drew.
  const RenderStats& Stats() const { return stats_; }
  // The share of the screen's pixels the world is drawn at, from 1 (all) down; the UI is always
  // drawn at full resolution, so its text stays sharp.
  void SetWorldScale(float scale) { worldScale_ = scale; }

 private:
  GlTextureCache textures_;
  WorldRenderer world_;
  UiRenderer ui_;
  RenderStats stats_;
  GlScaledTarget scaledWorld_;
  void ClearWhole(GLbitfield buffers) const;
  void Clear(Color background, const Screen& screen);
  void ClearBound(Color background) const;

  float worldScale_ = 1.0f;
  bool compiled_ = false;
  bool compiling_ = false;  // within the render that Prepare makes to compile the shaders
  int preparedFrames_ = 0;  // PrepareMore calls counted until the covers' states are compiled
};

}  // namespace rollway
