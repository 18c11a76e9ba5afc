/*
 * Uploads a texture to GL when it is first asked for and hands back the same name afterwards, with
 * a 1x1 white texture standing in for missing pixels. Construction, Get and destruction all call
 * GL, so each needs the context current.
 */
#include "host/GlTextureCache.h"

namespace rollway {

GlTextureCache::GlTextureCache() {
  Texture white;
  white.width = 1;
  white.height = 1;
  white.rgba = {255, 255, 255, 255};
  white_ = Upload(white);
}

GlTextureCache::~GlTextureCache() {
  glDeleteTextures(1, &white_);
  for (auto& [texture, entry] : entries_) glDeleteTextures(1, &entry.name);
}

GLuint GlTextureCache::Get(const TexturePtr& texture) {
  if (!texture || texture->rgba.empty()) return white_;
  Entry& entry = entries_[texture.get()];
  // The key is a bare address, which a new texture can reuse after the old one dies; comparing the
  // locked source catches that and uploads again. For a fresh entry the name is 0, which
  // glDeleteTextures ignores.
  if (entry.name == 0 || entry.source.lock() != texture) {
    glDeleteTextures(1, &entry.name);
    entry.source = texture;
    entry.name = Upload(*texture);
  }
  return entry.name;
}

GLuint GlTextureCache::Upload(const Texture& texture) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come top first; uv (0, 0) is the bottom-left, so the first row goes in at the top.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  const std::size_t rowBytes = static_cast<std::size_t>(texture.width) * 4;
  for (int row = 0; row < texture.height; ++row) {
    // With height 4, row 0 lands at y 3 and row 3 at y 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.height - 1 - row, texture.width, 1, GL_RGBA,
                    GL_UNSIGNED_BYTE,
                    texture.rgba.data() + rowBytes * static_cast<std::size_t>(row));
  }
  // Has to follow the row uploads, as the smaller levels are computed from them.
  glGenerateMipmap(GL_TEXTURE_2D);
  const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

}  // namespace rollway
