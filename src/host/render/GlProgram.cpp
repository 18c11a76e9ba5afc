/*
 * Compiles two shader bodies under a common header and links them into one GL program. A compile
 * or link failure throws std::runtime_error with the driver's log, so a constructed GlProgram
 * holds a linked program.
 */
#include "host/render/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace rollway {
namespace {

GLuint Compile(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::vector<char> log(4096);
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log.data());
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(bool gles, const std::string& vertexBody, const std::string& fragmentBody) {
  // highp everywhere: llvmpipe honours mediump, and it changes pixels.
  const std::string header =
      std::string(gles ? "#version 300 es\n" : "#version 330 core\n") + "precision highp float;\n";
  // GLSL wants #version before everything but comments and white space, so the header goes first
  // and the bodies must not bring their own.
  const GLuint vertex = Compile(GL_VERTEX_SHADER, header + vertexBody);
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + fragmentBody);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // Only marks the shaders for deletion: they stay attached, and GL frees them with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    std::vector<char> log(4096);
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program is deleted here.
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shaders do not link: ") + log.data());
  }
}

GlProgram::~GlProgram() { glDeleteProgram(program_); }

}  // namespace rollway
