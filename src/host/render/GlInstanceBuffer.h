#pragma once

#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

namespace rollway {

// The per-instance transforms of a frame's draws, uploaded once and drawn from in slices, so
// that many copies of one mesh (the background particles) cost one draw call.
class GlInstanceBuffer {
 public:
  // The vertex shader's attribute locations: the model matrix takes four, the normal matrix three.
  static constexpr GLuint kModelLocation = 3;
  static constexpr GLuint kNormalLocation = 7;

  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
  };

  GlInstanceBuffer();
  ~GlInstanceBuffer();
  GlInstanceBuffer(const GlInstanceBuffer&) = delete;
  GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

  void Upload(const std::vector<Instance>& instances);
  // Points the bound vertex array's instance attributes at the instances from `first` on.
  void PointAt(std::size_t first) const;

 private:
  GLuint buffer_ = 0;
};

}  // namespace rollway
