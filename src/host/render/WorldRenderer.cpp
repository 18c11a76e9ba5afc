#include "host/render/WorldRenderer.h"

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv + uUvOffset;
  gl_Position = uViewProjection * world;
}
)";

const char* const kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float diffuse = max(dot(n, uToLight), 0.0);
  float specular = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 40.0) * 0.35;
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.15;
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular + rim;
  float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) /
                    max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  outColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

glm::mat4 Rotation(Quaternion q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }

struct DrawItem {
  const GlMeshCache::Entry* mesh;
  const Material* material;
  glm::mat4 model;
  float distance;
};

}  // namespace

WorldRenderer::WorldRenderer(bool gles, GlTextureCache& textures)
    : program_(gles, kVertex, kFragment), textures_(textures) {
  model_ = program_.Uniform("uModel");
  normalMatrix_ = program_.Uniform("uNormalMatrix");
  viewProjection_ = program_.Uniform("uViewProjection");
  color_ = program_.Uniform("uColor");
  uvOffset_ = program_.Uniform("uUvOffset");
  toLight_ = program_.Uniform("uToLight");
  lightColor_ = program_.Uniform("uLightColor");
  ambient_ = program_.Uniform("uAmbient");
  cameraPosition_ = program_.Uniform("uCameraPosition");
  fogColor_ = program_.Uniform("uFogColor");
  fogRange_ = program_.Uniform("uFogRange");
}

void WorldRenderer::Draw(const Scene& scene, const Camera& camera, float aspect) {
  const GameObject& eye = camera.Object();
  const glm::vec3 eyePosition = ToGlm(eye.Position());
  // The game's world is left-handed (x right, y up, z forward); GL looks down -z.
  const glm::mat4 view =
      glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
      glm::inverse(glm::translate(glm::mat4(1.0f), eyePosition) * Rotation(eye.Rotation()));
  const glm::mat4 projection = glm::perspective(glm::radians(camera.fieldOfView), aspect,
                                                camera.nearClipPlane, camera.farClipPlane);

  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(projection * view));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(eyePosition));
  const Color fog = camera.backgroundColor;
  glUniform3f(fogColor_, fog.r, fog.g, fog.b);
  glUniform2f(fogRange_, camera.fogStart, camera.fogEnd);
  glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f));
  Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
  for (const Light* light : scene.FindComponents<Light>()) {
    if (!light->IsLive()) continue;
    toLight = -ToGlm(light->Object().Rotation().Rotate(Vector3::Forward()));
    lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1.0f};
    ambient = light->ambient;
    break;
  }
  glUniform3fv(toLight_, 1, glm::value_ptr(toLight));
  glUniform3f(lightColor_, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(ambient_, ambient.r, ambient.g, ambient.b);

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  auto add = [&](const MeshPtr& mesh, const MaterialPtr& material, const glm::mat4& model) {
    if (!mesh || !material || mesh->indices.empty()) return;
    const float distance = glm::distance(glm::vec3(model[3]), eyePosition);
    const GlMeshCache::Entry& entry = meshes_.Get(mesh);
    // Scaled by the largest axis: a long ground piece reaches far from its centre.
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    if (distance - entry.radius * scale > camera.farClipPlane) return;
    DrawItem item{&entry, material.get(), model, distance};
    (material->color.a < 0.999f ? transparent : opaque).push_back(item);
  };
  for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
    if (!renderer->IsLive()) continue;
    const GameObject& object = renderer->Object();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr) continue;
    const glm::mat4 model = glm::scale(
        glm::translate(glm::mat4(1.0f), ToGlm(object.Position())) * Rotation(object.Rotation()),
        ToGlm(object.LossyScale()));
    add(filter->mesh, renderer->material, model);
  }
  for (ParticleRenderer* renderer : scene.FindComponents<ParticleRenderer>()) {
    const ParticleSystem* system = renderer->Object().GetComponent<ParticleSystem>();
    if (!renderer->IsLive() || system == nullptr) continue;
    for (const Particle& particle : system->particles) {
      // Grow in and shrink out rather than pop.
      const float life = particle.age / std::max(particle.lifetime, 0.001f);
      const float fade = std::clamp(std::min(life, 1.0f - life) * 6.0f, 0.0f, 1.0f);
      const glm::mat4 model =
          glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), ToGlm(particle.position)),
                                 glm::radians(particle.spin), glm::vec3(0.3f, 1.0f, 0.2f)),
                     glm::vec3(particle.size * fade));
      add(renderer->mesh, renderer->material, model);
    }
  }
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  auto draw = [&](const DrawItem& item) {
    const Material& material = *item.material;
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(color_, material.color.r, material.color.g, material.color.b, material.color.a);
    glUniform2f(uvOffset_, material.mainTextureOffset.x, material.mainTextureOffset.y);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(material.mainTexture));
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const DrawItem& item : opaque) draw(item);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawItem& item : transparent) draw(item);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace rollway
