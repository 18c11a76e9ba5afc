/*
 * Keeps a vertex array, a vertex buffer and an index buffer for each mesh, keyed by the mesh's
 * address. Get uploads on a miss, and Upload interleaves the mesh's separate arrays into one
 * buffer. An entry is freed only when its address is reused or the cache is destroyed, and both
 * need the GL context current.
 */
#include "host/render/GlMeshCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rollway {
namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, entry] : entries_) Release(entry);
}

const GlMeshCache::Entry& GlMeshCache::Get(const MeshPtr& mesh) {
  Entry& entry = entries_[mesh.get()];
  // An address alone does not identify a mesh, since a new one can be allocated where another was
  // freed. The old weak_ptr no longer locks to the same mesh, so the stale copy is replaced.
  if (entry.vertexArray == 0 || entry.source.lock() != mesh) {
    Release(entry);
    entry.source = mesh;
    Upload(*mesh, entry);
  }
  return entry;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  std::vector<Vertex> vertices(mesh.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vector3 p = mesh.positions[i];
    // Missing normals point up and missing uvs are zero, so the vertex layout is the same for
    // every mesh.
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::Up();
    const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{};
    vertices[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    entry.radius = std::max(entry.radius, std::sqrt(p.SquaredLength()));
  }
  glGenVertexArrays(1, &entry.vertexArray);
  glGenBuffers(2, entry.buffers);
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  // The index buffer's binding belongs to the vertex array, so it stays bound until the array is
  // unbound here.
  glBindVertexArray(0);
  entry.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

void GlMeshCache::Release(Entry& entry) {
  if (entry.vertexArray == 0) return;
  glDeleteVertexArrays(1, &entry.vertexArray);
  glDeleteBuffers(2, entry.buffers);
  entry = Entry{};
}

}  // namespace rollway
