/*
 * Redirects drawing into a smaller framebuffer and then stretches its colour over the screen.
 * Begin remembers the framebuffer bound at that moment and binds its own; Present blits back and
 * leaves the remembered one bound with a full viewport. Each Present therefore relies on the Begin
 * before it. The buffers are kept from frame to frame until the scaled size changes.
 */
#include "host/render/GlScaledTarget.h"

#include <algorithm>
#include <cmath>

namespace rollway {

GlScaledTarget::~GlScaledTarget() { Release(); }

void GlScaledTarget::Release() {
  if (framebuffer_ == 0) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
  // Zero tells Begin to build a new target and a second Release to return early.
  framebuffer_ = colour_ = depth_ = 0;
}

void GlScaledTarget::Begin(int screenWidth, int screenHeight, float scale) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen_);
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  // 1280 x 720 at 0.5 gives 640 x 360; the minimum of 1 keeps a tiny screen or scale from rounding
  // to an empty buffer.
  const int width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
  if (framebuffer_ == 0 || width != width_ || height != height_) {
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void GlScaledTarget::Present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(screen_));
  // Colour alone: GL refuses a GL_LINEAR blit that includes depth.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth_, screenHeight_, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen_));
  glViewport(0, 0, screenWidth_, screenHeight_);
}

}  // namespace rollway
