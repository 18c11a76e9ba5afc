#include "host/render/MagnifiedDepth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rollway {
namespace {

// The share of a texel a pixel may cover at most: short of one, for the rasteriser's estimate of
// it from its neighbours.
constexpr float kMostTexel = 0.75f;

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// The most texels a unit of the face's plane crosses in any direction: the larger singular value
// of the texel coordinates' gradient over it, or 0 for a face with no area.
float TexelsPerUnit(glm::vec3 e1, glm::vec3 e2, glm::vec2 d1, glm::vec2 d2) {
  const float g11 = glm::dot(e1, e1);
  const float g12 = glm::dot(e1, e2);
  const float g22 = glm::dot(e2, e2);
  const float det = g11 * g22 - g12 * g12;
  if (det <= std::numeric_limits<float>::min()) return 0.0f;
  // The gradient's square, D G^-1 D^T, with D's columns the edges' texel steps.
  const glm::mat2 inverse = glm::mat2(g22, -g12, -g12, g11) / det;
  const glm::mat2 steps(d1, d2);
  const glm::mat2 square = steps * inverse * glm::transpose(steps);
  const float trace = square[0][0] + square[1][1];
  const float spread = std::sqrt(std::max(trace * trace - 4.0f * glm::determinant(square), 0.0f));
  return std::sqrt((trace + spread) * 0.5f);
}

}  // namespace

MagnifiedDepth::MagnifiedDepth(float pixelsPerUnit, float fieldOfView, float aspect)
    : pixelsPerUnit_(pixelsPerUnit) {
  const float halfHigh = std::tan(glm::radians(fieldOfView) * 0.5f);
  corner_ = std::sqrt(1.0f + halfHigh * halfHigh * (1.0f + aspect * aspect));
}

float MagnifiedDepth::Of(const Mesh& mesh, const glm::mat4& model, glm::vec3 eye, int width,
                         int height) const {
  if (mesh.indices.size() > kMostTriangles * 3 || mesh.uvs.size() != mesh.positions.size()) {
    return 0.0f;
  }
  const glm::vec2 texels(static_cast<float>(width), static_cast<float>(height));
  float depth = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    glm::vec3 p[3];
    glm::vec2 t[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = mesh.indices[i + k];
      if (index >= mesh.positions.size()) return 0.0f;
      p[k] = glm::vec3(model * glm::vec4(ToGlm(mesh.positions[index]), 1.0f));
      t[k] = glm::vec2(mesh.uvs[index].x, mesh.uvs[index].y) * texels;
    }
    const glm::vec3 e1 = p[1] - p[0];
    const glm::vec3 e2 = p[2] - p[0];
    // Faces wind clockwise seen from outside, as the left-handed world has them.
    const glm::vec3 normal = glm::cross(e2, e1);
    const float area = glm::length(normal);
    if (area <= 0.0f) continue;
    // The eye's height over the face's plane; a face seen from behind is culled.
    const float rise = glm::dot(normal, eye - p[0]) / area;
    if (rise <= 0.0f) continue;
    const float density = TexelsPerUnit(e1, e2, t[1] - t[0], t[2] - t[0]);
    if (density <= 0.0f) continue;
    // A pixel at depth z, at most corner_ z away, spans z / pixelsPerUnit across its ray and at
    // most z * corner_ z / (pixelsPerUnit * height) along a plane that far below the eye.
    depth = std::min(depth, std::sqrt(kMostTexel * pixelsPerUnit_ * rise / (density * corner_)));
  }
  // No face shows: nothing to gain.
  return depth < std::numeric_limits<float>::max() ? depth : 0.0f;
}

}  // namespace rollway
