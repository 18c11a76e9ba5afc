#pragma once

#include <memory>
#include <unordered_map>

#include <GLES3/gl3.h>

#include "platform/Mesh.h"

namespace rollway {

// GPU copies of meshes, uploaded on first use. Meshes are immutable assets; an entry whose mesh
// is gone is replaced when its address is reused.
class GlMeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> source;
    GLuint vertexArray = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei indexCount = 0;
    float radius = 0.0f;  // of the sphere round the mesh's origin that holds every vertex
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const Entry& Get(const MeshPtr& mesh);

 private:
  static void Upload(const Mesh& mesh, Entry& entry);
  static void Release(Entry& entry);

  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace rollway
