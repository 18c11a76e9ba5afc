#pragma once

#include <GLES3/gl3.h>

namespace rollway {

// An offscreen colour and depth buffer at a fraction of the screen's pixels, for drawing the
// world where the device cannot fill every pixel at full rate; Present stretches it over the
// framebuffer that was bound before Begin. Needs a current GL context.
class GlScaledTarget {
 public:
  GlScaledTarget() = default;
  GlScaledTarget(const GlScaledTarget&) = delete;
  GlScaledTarget& operator=(const GlScaledTarget&) = delete;
  ~GlScaledTarget();

  // Binds the target, made or remade for this size; the viewport covers it.
  void Begin(int screenWidth, int screenHeight, float scale);
  void Present();

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  GLint screen_ = 0;  // the framebuffer drawn into before and after
  int width_ = 0;
  int height_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

}  // namespace rollway
