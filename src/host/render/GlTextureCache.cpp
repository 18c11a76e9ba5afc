/*
 * Uploads textures to GL on first use and hands out their names, keyed by the texture's address.
 * Get answers a null or empty texture with a white pixel, so there is a name to bind either way.
 * On a miss, Upload sends the top level and the supplied mip levels through UploadLevel, which
 * turns the rows over in the shared flipped_ buffer; this leaves the new texture bound to
 * GL_TEXTURE_2D.
 */
#include "host/render/GlTextureCache.h"

#include <algorithm>

namespace rollway {

GlTextureCache::GlTextureCache() {
  Texture white;
  white.width = 1;
  white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = Upload(white);
  glGenSamplers(2, topLevel_);
  for (const bool repeat : {false, true}) {
    const GLuint sampler = topLevel_[repeat ? 1 : 0];
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    // A minifying filter without a mipmap mode reads the top level alone, and a bound sampler
    // overrides the texture's own filter and wrapping.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
}

GlTextureCache::~GlTextureCache() {
  glDeleteSamplers(2, topLevel_);
  glDeleteTextures(1, &white_);
  for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.name);
}

GLuint GlTextureCache::Get(const TexturePtr& texture) {
  if (!texture || texture->rgba.empty()) return white_;
  Entry& entry = entries_[texture.get()];
  // A new texture can get the address of a freed one, and the weak_ptr tells them apart. A fresh
  // entry takes the same path, as glDeleteTextures ignores the name 0.
  if (entry.name == 0 || entry.source.lock() != texture) {
    glDeleteTextures(1, &entry.name);
    entry.source = texture;
    entry.name = Upload(*texture);
  }
  return entry.name;
}

GLuint GlTextureCache::TopLevelSampler(const TexturePtr& texture) const {
  // Binding sampler 0 gives the texture its own parameters back, which suits the white pixel too.
  if (!texture || texture->rgba.empty() || texture->mipLevels.empty()) return 0;
  return topLevel_[texture->repeat ? 1 : 0];
}

GLuint GlTextureCache::Upload(const Texture& texture) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  UploadLevel(0, texture.width, texture.height, texture.rgba);
  for (std::size_t i = 0; i < texture.mipLevels.size(); ++i) {
    const TextureLevel& level = texture.mipLevels[i];
    UploadLevel(static_cast<GLint>(i + 1), level.width, level.height, level.rgba);
  }
  const bool mipmapped = !texture.mipLevels.empty();
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Two mip levels make the last level 2. GL's default maximum would expect a chain down to 1 x 1
  // and treat a shorter one as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                  static_cast<GLint>(texture.mipLevels.size()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

void GlTextureCache::UploadLevel(GLint level, int width, int height,
                                 const std::vector<std::uint8_t>& rgba) {
  // Rows come top first; uv (0, 0) is the bottom-left, so the first row goes in at the top.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  flipped_.resize(rowBytes * static_cast<std::size_t>(height));
  // With a height of 4, row 0 goes to row 3 and row 3 to row 0. The source must hold width *
  // height * 4 bytes, as nothing here checks its length.
  for (int row = 0; row < height; ++row) {
    std::copy_n(rgba.data() + rowBytes * static_cast<std::size_t>(row), rowBytes,
                flipped_.data() + rowBytes * static_cast<std::size_t>(height - 1 - row));
  }
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped_.data());
}

}  // namespace rollway
