#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/Texture.h"

namespace rollway {

// GPU copies of textures, uploaded with the mip levels they come with on first use; none at all
// samples as white.
class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  GLuint Get(const TexturePtr& texture);
  // A sampler that reads a texture's top level alone, wrapping as the texture does; 0 for a
  // texture without mip levels, which is sampled so already.
  GLuint TopLevelSampler(const TexturePtr& texture) const;

 private:
  struct Entry {
    std::weak_ptr<const Texture> source;
    GLuint name = 0;
  };
  GLuint Upload(const Texture& texture);
  void UploadLevel(GLint level, int width, int height, const std::vector<std::uint8_t>& rgba);

  std::vector<std::uint8_t> flipped_;  // a level's rows, bottom first
  GLuint white_ = 0;
  GLuint topLevel_[2] = {0, 0};  // clamped, repeating
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace rollway
