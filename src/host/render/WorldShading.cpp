/*
 * Builds one lit, fogged shader program for textured meshes and feeds it its uniforms. The
 * constructor prefixes the same two sources with a FACE definition, so curved and flat faces
 * differ in one qualifier alone, then looks up the uniform locations. A caller makes the program
 * current with Use, then calls SetFrame for the values that a frame's draws share and SetMaterial
 * when the material changes, because glUniform calls write to whichever program is current.
 */
#include "host/render/WorldShading.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/Material.h"

namespace rollway {
namespace {

// FACE is `flat` for flat faces, nothing otherwise.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
out vec3 vWorld;
FACE out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv + uUvOffset;
  gl_Position = uViewProjection * world;
}
)";

// The highlight is h to the 40th power: h * h, then h5 = h^5, h20 = h^10 squared, and h20 * h20.
// With h = 0.9 that is about 0.015, or 0.005 after the 0.35 scale. uToLight is used as it comes,
// so it must have unit length. Fog replaces colour but leaves alpha alone.
const char* const kFragment = R"(
in vec3 vWorld;
FACE in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogStartAndScale;
out vec4 outColor;
void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 eye = uCameraPosition - vWorld;
  // One square root for the eye's distance and direction, and no division.
  float eyeSquared = dot(eye, eye);
  float inverseDistance = inversesqrt(eyeSquared);
  float eyeDistance = eyeSquared * inverseDistance;
  vec3 toEye = eye * inverseDistance;
  float diffuse = max(dot(n, uToLight), 0.0);
  // Whole powers by multiplying: the same figures as pow, without its exp2 and log2 per pixel.
  float h = max(dot(n, normalize(uToLight + toEye)), 0.0);
  float h5 = h * h;
  h5 *= h5 * h;
  float h20 = h5 * h5;
  h20 *= h20;
  float specular = h20 * h20 * 0.35;
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.15;
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + rim;
  float fog = clamp((eyeDistance - uFogStartAndScale.x) * uFogStartAndScale.y, 0.0, 1.0);
  outColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Both stages must get the same definition, because GLSL ES wants a varying's flat qualifier to
// match between them.
std::string Face(bool flatFaces) { return flatFaces ? "#define FACE flat\n" : "#define FACE\n"; }

}  // namespace

WorldShading::WorldShading(bool gles, bool flatFaces)
    : program_(gles, Face(flatFaces) + kVertex, Face(flatFaces) + kFragment) {
  // Locations belong to one linked program, so each instance keeps its own set.
  viewProjection_ = program_.Uniform("uViewProjection");
  color_ = program_.Uniform("uColor");
  uvOffset_ = program_.Uniform("uUvOffset");
  toLight_ = program_.Uniform("uToLight");
  lightColor_ = program_.Uniform("uLightColor");
  ambient_ = program_.Uniform("uAmbient");
  cameraPosition_ = program_.Uniform("uCameraPosition");
  fogColor_ = program_.Uniform("uFogColor");
  fogRange_ = program_.Uniform("uFogStartAndScale");
}

// Fog from 20 to 70 gives a scale of 0.02, so a point 45 away is (45 - 20) * 0.02 = half fogged.
// The 0.001 floor keeps the scale finite and positive, at most 1000, when the end is not beyond
// the start.
void WorldShading::SetFrame(const Frame& frame) const {
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(frame.eye));
  glUniform3f(fogColor_, frame.fog.r, frame.fog.g, frame.fog.b);
  // The fog's reach as a scale, so that no pixel divides by it.
  glUniform2f(fogRange_, frame.fogStart, 1.0f / std::max(frame.fogEnd - frame.fogStart, 0.001f));
  glUniform3fv(toLight_, 1, glm::value_ptr(frame.toLight));
  glUniform3f(lightColor_, frame.light.r, frame.light.g, frame.light.b);
  glUniform3f(ambient_, frame.ambient.r, frame.ambient.g, frame.ambient.b);
}

// The colour multiplies the texture, alpha included. Both values stay in the program until the
// next call.
void WorldShading::SetMaterial(const Material& material) const {
  glUniform4f(color_, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform2f(uvOffset_, material.mainTextureOffset.x, material.mainTextureOffset.y);
}

}  // namespace rollway
