#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "platform/Mesh.h"

namespace rollway {

// How near the eye a textured mesh's copy stands magnified: within that depth of the eye no pixel
// covers as much as a texel of any face it shows, so sampling takes the texture's top level
// alone, whatever its mip levels. Drawing that part without them is the same picture, and spares
// the rasteriser choosing a level for every few pixels.
class MagnifiedDepth {
 public:
  // Meshes with more faces are not looked at: their faces are too small to be worth splitting.
  static constexpr std::size_t kMostTriangles = 64;

  // `pixelsPerUnit` is what a unit covers from a unit away; `fieldOfView` the vertical one, in
  // degrees.
  MagnifiedDepth(float pixelsPerUnit, float fieldOfView, float aspect);

  // The eye depth within which the copy of `mesh` placed by `model`, its texture `width` by
  // `height` texels, is magnified in every face that faces `eye`; 0 for a mesh of more than
  // kMostTriangles or with no face towards the eye.
  float Of(const Mesh& mesh, const glm::mat4& model, glm::vec3 eye, int width, int height) const;

 private:
  float pixelsPerUnit_;
  float corner_;  // how much farther than its depth a point in the picture's corner is
};

}  // namespace rollway
