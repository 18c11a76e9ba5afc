#pragma once

#include <vector>

#include "host/render/GlInstanceBuffer.h"
#include "host/render/GlMeshCache.h"
#include "host/render/GlProgram.h"
#include "host/render/GlTextureCache.h"
#include "host/render/MagnifiedDepth.h"
#include "host/render/RenderStats.h"

namespace rollway {

class Camera;
struct Material;
class Scene;

// Draws the live mesh renderers and particle renderers of a scene through one camera: one
// directional light with ambient light, and linear distance fog into the background colour.
// Every draw is instanced: the copies of one mesh in one material (a particle system's, the
// stars sharing theirs) are drawn in one call.
class WorldRenderer {
 public:
  WorldRenderer(bool gles, GlTextureCache& textures);

  // Adds what it drew to `stats`. `pixelsHigh` is the height drawn into: a mesh's lighter form
  // stands in where what it leaves out would cover less than one of those pixels.
  void Draw(const Scene& scene, const Camera& camera, float aspect, float pixelsHigh,
            RenderStats& stats);

 public:
  // One mesh to draw once, where it is seen from the camera.
  struct Copy {
    const GlMeshCache::Entry* mesh;
    const Material* material;
    GlInstanceBuffer::Instance instance;
    float distance;
    float magnified;  // the eye depth within which its texture shows only its top level, or 0
  };

 private:
  // One draw call: `count` instances of a mesh, from `first` in the frame's instance buffer.
  struct Batched {
    const GlMeshCache::Entry* mesh;
    const Material* material;
    std::size_t first;
    std::size_t count;
    float distance;   // of the nearest
    float magnified;  // of the least magnified
  };
  // Where the camera looks from and how far it sees.
  struct Frustum {
    glm::mat4 view;
    float fieldOfView, aspect, nearPlane, farPlane;

    glm::mat4 ViewProjection(float nearAt, float farAt) const;
    // The depth buffer's value for a point `depth` in front of the eye.
    float DepthAt(float depth) const;
  };
  // What the eye sees of a size at a distance.
  struct Sight {
    float pixelsPerUnit;  // that a unit covers from one unit away
    float fogStart, fogEnd;

    // How many pixels' worth of contrast `size` shows at `distance`: its width in pixels, less
    // what the fog takes of it.
    float Seen(float size, float distance) const;
  };
  // A mesh's GPU copies: its own and its lighter one's, with the size of what the lighter leaves
  // out.
  struct Levels {
    const GlMeshCache::Entry* full;
    const GlMeshCache::Entry* lighter;
    float lighterDetail;
  };
  Levels LevelsOf(const MeshPtr& mesh);
  // The copies within `reach` of the eye.
  void Collect(const Scene& scene, glm::vec3 eye, float reach, const Sight& sight,
               const MagnifiedDepth& magnified);
  void Batch(std::vector<Copy>::const_iterator begin, std::vector<Copy>::const_iterator end,
             std::vector<Batched>& into);
  void Submit(const Batched& batch, RenderStats& stats);
  // The part within the magnified depth sampled from the top level alone, the rest as usual.
  void SubmitSplit(const Batched& batch, const Frustum& frustum, RenderStats& stats);
  void SubmitBetween(const Batched& batch, const Frustum& frustum, float nearPlane, float farPlane,
                     RenderStats& stats);

  GlProgram program_;
  GlTextureCache& textures_;
  GlMeshCache meshes_;
  GlInstanceBuffer instanceBuffer_;
  // This frame's, kept for their storage.
  std::vector<Copy> copies_;
  std::vector<Batched> opaque_, transparent_;
  std::vector<GlInstanceBuffer::Instance> instances_;
  GLuint bound_ = 0;  // the texture bound last
  GLint viewProjection_, color_, uvOffset_, toLight_, lightColor_, ambient_, cameraPosition_,
      fogColor_, fogStartAndScale_;
};

}  // namespace rollway
