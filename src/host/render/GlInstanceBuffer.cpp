/*
 * Uploads instance transforms into one GL buffer and aims vertex attributes at a slice of it.
 * Upload replaces the whole contents; PointAt then changes the vertex array bound at the time, so
 * it is needed again for each slice or mesh.
 */
#include "host/render/GlInstanceBuffer.h"

#include <cstdint>

namespace rollway {

GlInstanceBuffer::GlInstanceBuffer() { glGenBuffers(1, &buffer_); }

GlInstanceBuffer::~GlInstanceBuffer() { glDeleteBuffers(1, &buffer_); }

void GlInstanceBuffer::Upload(const std::vector<Instance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
               instances.data(), GL_STREAM_DRAW);
}

void GlInstanceBuffer::PointAt(std::size_t first) const {
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  // GLES 3.0 draw calls take no base instance, so a slice is chosen by shifting the attribute
  // offsets instead.
  const std::uintptr_t base = first * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  auto point = [&](GLuint location, GLint size, std::uintptr_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offset));
    glVertexAttribDivisor(location, 1);
  };
  // A matrix attribute fills one location per column: 3 to 6 here, then 7 to 9 for the normal
  // matrix.
  for (GLuint column = 0; column < 4; ++column) {
    point(kModelLocation + column, 4, offsetof(Instance, model) + column * sizeof(glm::vec4));
  }
  for (GLuint column = 0; column < 3; ++column) {
    point(kNormalLocation + column, 3, offsetof(Instance, normal) + column * sizeof(glm::vec3));
  }
}

}  // namespace rollway
