#include "host/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

glm::mat4 Rotation(Quaternion q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }

float LargestScale(const glm::mat4& model) {
  return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                   glm::length(glm::vec3(model[2]))});
}

bool SameBatch(const WorldRenderer::Copy& a, const WorldRenderer::Copy& b) {
  return a.mesh == b.mesh && a.material == b.material;
}

}  // namespace

WorldRenderer::WorldRenderer(bool gles, GlTextureCache& textures)
    : curved_(gles, false), flat_(gles, true), textures_(textures) {}

void WorldRenderer::Draw(const Scene& scene, const Camera& camera, float aspect, float pixelsHigh,
                         RenderStats& stats) {
  const GameObject& eye = camera.Object();
  const glm::vec3 eyePosition = ToGlm(eye.Position());
  // The game's world is left-handed (x right, y up, z forward); GL looks down -z.
  const glm::mat4 view =
      glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
      glm::inverse(glm::translate(glm::mat4(1.0f), eyePosition) * Rotation(eye.Rotation()));
  const glm::mat4 projection = glm::perspective(glm::radians(camera.fieldOfView), aspect,
                                                camera.nearClipPlane, camera.farClipPlane);

  WorldShading::Frame frame{projection * view,
                            eyePosition,
                            camera.backgroundColor,
                            camera.fogStart,
                            camera.fogEnd,
                            glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f)),
                            {1.0f, 1.0f, 1.0f, 1.0f},
                            {0.4f, 0.4f, 0.45f, 1.0f}};
  for (const Light* light : scene.FindComponents<Light>()) {
    if (!light->IsLive()) continue;
    frame.toLight = -ToGlm(light->Object().Rotation().Rotate(Vector3::Forward()));
    frame.light = {light->color.r * light->intensity, light->color.g * light->intensity,
                   light->color.b * light->intensity, 1.0f};
    frame.ambient = light->ambient;
    break;
  }
  for (const WorldShading* shading : {&curved_, &flat_}) {
    shading->Use();
    shading->SetFrame(frame);
  }
  inUse_ = &flat_;

  const Sight sight{pixelsHigh * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f),
                    camera.fogStart, camera.fogEnd};
  // Past the fog's end every pixel is the fog's colour, the background's: nothing there shows.
  const float reach = camera.fogEnd > camera.fogStart ? std::min(camera.farClipPlane, camera.fogEnd)
                                                      : camera.farClipPlane;
  Collect(scene, eyePosition, reach, sight);
  opaque_.clear();
  transparent_.clear();
  instances_.clear();
  auto isOpaque = [](const Copy& copy) { return copy.material->color.a >= 0.999f; };
  const auto firstTransparent = std::partition(copies_.begin(), copies_.end(), isOpaque);
  // Opaque copies of one mesh in one material are one draw, whatever their order; the draws go
  // near to far, so that the depth test spares the shading of what they hide.
  std::sort(copies_.begin(), firstTransparent, [](const Copy& a, const Copy& b) {
    return std::tie(a.mesh, a.material, a.distance) < std::tie(b.mesh, b.material, b.distance);
  });
  Batch(copies_.begin(), firstTransparent, opaque_);
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Batched& a, const Batched& b) { return a.distance < b.distance; });
  // Blended copies go far to near; only neighbours in that order can share a draw.
  std::sort(firstTransparent, copies_.end(),
            [](const Copy& a, const Copy& b) { return a.distance > b.distance; });
  Batch(firstTransparent, copies_.end(), transparent_);
  instanceBuffer_.Upload(instances_);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  bound_ = 0;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Batched& batch : opaque_) Submit(batch, stats);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Batched& batch : transparent_) Submit(batch, stats);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

float WorldRenderer::Sight::Seen(float size, float distance) const {
  const float pixels = size * pixelsPerUnit / std::max(distance, 0.001f);
  if (fogEnd <= fogStart) return pixels;
  return pixels * std::clamp((fogEnd - distance) / (fogEnd - fogStart), 0.0f, 1.0f);
}

WorldRenderer::Levels WorldRenderer::LevelsOf(const MeshPtr& mesh) {
  Levels levels{&meshes_.Get(mesh), nullptr, 0.0f};
  if (mesh->lighter && !mesh->lighter->indices.empty()) {
    levels.lighter = &meshes_.Get(mesh->lighter);
    levels.lighterDetail = mesh->lighterDetail;
  }
  return levels;
}

void WorldRenderer::Collect(const Scene& scene, glm::vec3 eye, float reach, const Sight& sight) {
  copies_.clear();
  auto add = [&](const Levels& levels, const Material& material, const glm::mat4& model,
                 const glm::mat3& normal) {
    const float distance = glm::distance(glm::vec3(model[3]), eye);
    const float scale = LargestScale(model);
    // A long ground piece, scaled by its largest axis, reaches far from its centre.
    if (distance - levels.full->radius * scale > reach) return;
    const bool far =
        levels.lighter != nullptr && sight.Seen(levels.lighterDetail * scale, distance) < 1.0f;
    copies_.push_back({far ? levels.lighter : levels.full, &material, {model, normal}, distance});
  };
  for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
    if (!renderer->IsLive() || !renderer->material) continue;
    const GameObject& object = renderer->Object();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->mesh || filter->mesh->indices.empty()) continue;
    const glm::mat4 model = glm::scale(
        glm::translate(glm::mat4(1.0f), ToGlm(object.Position())) * Rotation(object.Rotation()),
        ToGlm(object.LossyScale()));
    add(LevelsOf(filter->mesh), *renderer->material, model,
        glm::transpose(glm::inverse(glm::mat3(model))));
  }
  for (ParticleRenderer* renderer : scene.FindComponents<ParticleRenderer>()) {
    const ParticleSystem* system = renderer->Object().GetComponent<ParticleSystem>();
    if (!renderer->IsLive() || system == nullptr || !renderer->material || !renderer->mesh ||
        renderer->mesh->indices.empty()) {
      continue;
    }
    const Levels levels = LevelsOf(renderer->mesh);
    const ParticleList& particles = system->particles;
    for (std::size_t i = 0; i < particles.Size(); ++i) {
      // Grow in and shrink out rather than pop.
      const float life = particles.age[i] / std::max(particles.lifetime[i], 0.001f);
      const float fade = std::clamp(std::min(life, 1.0f - life) * 6.0f, 0.0f, 1.0f);
      if (fade <= 0.0f) continue;
      const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), glm::radians(particles.spin[i]),
                                         glm::vec3(0.3f, 1.0f, 0.2f));
      const glm::mat4 model =
          glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(particles.Position(i))) * spin,
                     glm::vec3(particles.size[i] * fade));
      add(levels, *renderer->material, model, glm::mat3(spin));
    }
  }
}

void WorldRenderer::Batch(std::vector<Copy>::const_iterator begin,
                          std::vector<Copy>::const_iterator end, std::vector<Batched>& into) {
  for (auto copy = begin; copy != end; ++copy) {
    if (copy == begin || !SameBatch(*copy, *(copy - 1))) {
      into.push_back({copy->mesh, copy->material, instances_.size(), 0, copy->distance});
    }
    instances_.push_back(copy->instance);
    Batched& batch = into.back();
    ++batch.count;
    batch.distance = std::min(batch.distance, copy->distance);
  }
}

void WorldRenderer::Submit(const Batched& batch, RenderStats& stats) {
  const Material& material = *batch.material;
  if (const WorldShading* shading = batch.mesh->flatFaces ? &flat_ : &curved_; shading != inUse_) {
    shading->Use();
    inUse_ = shading;
  }
  inUse_->SetMaterial(material);
  if (const GLuint texture = textures_.Get(material.mainTexture); texture != bound_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
    ++stats.textureBinds;
  }
  glBindVertexArray(batch.mesh->vertexArray);
  instanceBuffer_.PointAt(batch.first);
  const auto count = static_cast<GLsizei>(batch.count);
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.draws;
  stats.triangles += static_cast<std::int64_t>(batch.mesh->indexCount / 3) * count;
}

}  // namespace rollway
