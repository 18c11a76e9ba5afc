#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace rollway {

// A linked vertex + fragment shader pair. The sources start after the #version line, which is
// chosen for the context (GLSL ES 3.00 or desktop GLSL 3.30).
class GlProgram {
 public:
  GlProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

}  // namespace rollway
