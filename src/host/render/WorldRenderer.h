#pragma once

#include "host/render/GlMeshCache.h"
#include "host/render/GlProgram.h"
#include "host/render/GlTextureCache.h"

namespace rollway {

class Camera;
class Scene;

// Draws the live mesh renderers and particle renderers of a scene through one camera: one
// directional light with ambient light, and linear distance fog into the background colour.
class WorldRenderer {
 public:
  WorldRenderer(bool gles, GlTextureCache& textures);

  void Draw(const Scene& scene, const Camera& camera, float aspect);

 private:
  GlProgram program_;
  GlTextureCache& textures_;
  GlMeshCache meshes_;
  GLint model_, normalMatrix_, viewProjection_, color_, uvOffset_, toLight_, lightColor_, ambient_,
      cameraPosition_, fogColor_, fogRange_;
};

}  // namespace rollway
