/*
 * Draws the scene's meshes and particles with one light, fog and instancing. Each frame gathers
 * the visible copies, parts opaque from blended, sorts each group and joins neighbours of the same
 * mesh and material into batches, whose transforms share one instance buffer. Opaque batches go
 * first, near to far, and blended ones after them, far to near, testing against the depths already
 * written. An opaque batch that stands magnified close to the eye may be drawn in two depth
 * ranges, the near one with a cheaper sampler. Copies and batches point into the scene and the
 * mesh cache, so neither may change until the drawing is done.
 */
#include "host/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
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

// A mat4 attribute takes four locations and a mat3 three, so the model fills 3 to 6 and the normal
// matrix 7 to 9. Both advance once per copy, not per vertex.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv + uUvOffset;
  gl_Position = uViewProjection * world;
}
)";

// The highlight's power is 40: h5 goes from h^2 to h^5, h20 from h^10 to h^20, and the last
// product doubles that. Fog runs from 0 at its start to 1 at its end: with a start of 20 and a
// scale of 0.025, a point 30 away is a quarter fog.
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
uniform vec2 uFogStartAndScale;
out vec4 outColor;
void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  vec3 eye = uCameraPosition - vWorld;
  float eyeDistance = length(eye);
  vec3 toEye = eye / eyeDistance;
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

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// glm's quaternion constructor takes w first, unlike the order x, y, z, w.
glm::mat4 Rotation(Quaternion q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }

// The first three columns are the model's axes after rotation and scale, so their lengths are the
// scales. The largest turns a mesh's radius into one that holds in every direction.
float LargestScale(const glm::mat4& model) {
  return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                   glm::length(glm::vec3(model[2]))});
}

// Compared by address: two materials with equal values still make two batches.
bool SameBatch(const WorldRenderer::Copy& a, const WorldRenderer::Copy& b) {
  return a.mesh == b.mesh && a.material == b.material;
}

}  // namespace

WorldRenderer::WorldRenderer(bool gles, GlTextureCache& textures)
    : program_(gles, kVertex, kFragment), textures_(textures) {
  viewProjection_ = program_.Uniform("uViewProjection");
  color_ = program_.Uniform("uColor");
  uvOffset_ = program_.Uniform("uUvOffset");
  toLight_ = program_.Uniform("uToLight");
  lightColor_ = program_.Uniform("uLightColor");
  ambient_ = program_.Uniform("uAmbient");
  cameraPosition_ = program_.Uniform("uCameraPosition");
  fogColor_ = program_.Uniform("uFogColor");
  fogStartAndScale_ = program_.Uniform("uFogStartAndScale");
}

void WorldRenderer::Draw(const Scene& scene, const Camera& camera, float aspect, float pixelsHigh,
                         RenderStats& stats) {
  const GameObject& eye = camera.Object();
  const glm::vec3 eyePosition = ToGlm(eye.Position());
  // The game's world is left-handed (x right, y up, z forward); GL looks down -z.
  const glm::mat4 view =
      glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
      glm::inverse(glm::translate(glm::mat4(1.0f), eyePosition) * Rotation(eye.Rotation()));
  const Frustum frustum{view, camera.fieldOfView, aspect, camera.nearClipPlane,
                        camera.farClipPlane};

  program_.Use();
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE,
                     glm::value_ptr(frustum.ViewProjection(frustum.nearPlane, frustum.farPlane)));
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(eyePosition));
  const Color fog = camera.backgroundColor;
  glUniform3f(fogColor_, fog.r, fog.g, fog.b);
  // The fog's reach as a scale, so that no pixel divides by it.
  glUniform2f(fogStartAndScale_, camera.fogStart,
              1.0f / std::max(camera.fogEnd - camera.fogStart, 0.001f));
  // These defaults hold when the scene has no live light.
  glm::vec3 toLight = glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f));
  Color lightColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color ambient{0.4f, 0.4f, 0.45f, 1.0f};
  for (const Light* light : scene.FindComponents<Light>()) {
    if (!light->IsLive()) continue;
    // A light shines along its forward axis, while the shader wants the way back towards it. Only
    // the first live light counts, as the loop stops there.
    toLight = -ToGlm(light->Object().Rotation().Rotate(Vector3::Forward()));
    lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                  light->color.b * light->intensity, 1.0f};
    ambient = light->ambient;
    break;
  }
  glUniform3fv(toLight_, 1, glm::value_ptr(toLight));
  glUniform3f(lightColor_, lightColor.r, lightColor.g, lightColor.b);
  glUniform3f(ambient_, ambient.r, ambient.g, ambient.b);

  // Pixels covered by one unit at a distance of one: 1080 pixels high at a field of view of 90
  // degrees gives 540 / tan(45) = 540.
  const Sight sight{pixelsHigh * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f),
                    camera.fogStart, camera.fogEnd};
  // Past the fog's end every pixel is the fog's colour, the background's: nothing there shows.
  const float reach = camera.fogEnd > camera.fogStart ? std::min(camera.farClipPlane, camera.fogEnd)
                                                      : camera.farClipPlane;
  Collect(scene, eyePosition, reach, sight,
          MagnifiedDepth(sight.pixelsPerUnit, camera.fieldOfView, aspect));
  opaque_.clear();
  transparent_.clear();
  instances_.clear();
  auto isOpaque = [](const Copy& copy) { return copy.material->color.a >= 0.999f; };
  // Opaque copies come first from here on, and the two sorts below must each stay on their own
  // side of `firstTransparent`.
  const auto firstTransparent = std::partition(copies_.begin(), copies_.end(), isOpaque);
  // Opaque copies of one mesh in one material are one draw, whatever their order; the draws go
  // near to far, so that the depth test spares the shading of what they hide.
  std::sort(copies_.begin(), firstTransparent, [](const Copy& a, const Copy& b) {
    return std::tie(a.mesh, a.material, a.distance) < std::tie(b.mesh, b.material, b.distance);
  });
  // Batches hold their place in `instances_` by index, so reordering `opaque_` afterwards is
  // harmless, while reordering `instances_` would mix up their copies.
  Batch(copies_.begin(), firstTransparent, opaque_);
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Batched& a, const Batched& b) { return a.distance < b.distance; });
  // Blended copies go far to near; only neighbours in that order can share a draw.
  std::sort(firstTransparent, copies_.end(),
            [](const Copy& a, const Copy& b) { return a.distance > b.distance; });
  Batch(firstTransparent, copies_.end(), transparent_);
  // One upload serves both groups, so it has to wait until the second Batch has added its
  // instances.
  instanceBuffer_.Upload(instances_);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  // Other code may have bound a texture since the last frame, so the first batch must bind its
  // own.
  bound_ = 0;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (const Batched& batch : opaque_) {
    // Nothing to split off a part within a few near planes of the eye.
    if (batch.magnified > frustum.nearPlane * 2.0f) {
      SubmitSplit(batch, frustum, stats);
    } else {
      Submit(batch, stats);
    }
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended copies still test against the opaque ones, but write no depth, so one does not cut
  // away another drawn after it.
  glDepthMask(GL_FALSE);
  for (const Batched& batch : transparent_) Submit(batch, stats);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// The planes change only how depth is mapped. The picture's x and y stay the same, which lets the
// two parts of a split batch line up.
glm::mat4 WorldRenderer::Frustum::ViewProjection(float nearAt, float farAt) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearAt, farAt) * view;
}

// The depth-buffer value of a point this deep, 0 at the near plane and 1 at the far one. With
// planes at 1 and 100, a depth of 2 is already 100 / 99 * 0.5, about 0.505.
float WorldRenderer::Frustum::DepthAt(float depth) const {
  return farPlane / (farPlane - nearPlane) * (1.0f - nearPlane / depth);
}

float WorldRenderer::Sight::Seen(float size, float distance) const {
  // A detail of 0.1 at 540 pixels per unit covers 2 pixels from 27 away. In fog from 20 to 34 half
  // its contrast is left there, and it counts as 1.
  const float pixels = size * pixelsPerUnit / std::max(distance, 0.001f);
  // Also keeps the division below from a zero or negative span.
  if (fogEnd <= fogStart) return pixels;
  return pixels * std::clamp((fogEnd - distance) / (fogEnd - fogStart), 0.0f, 1.0f);
}

WorldRenderer::Levels WorldRenderer::LevelsOf(const MeshPtr& mesh) {
  // Copies keep these addresses until they are submitted, so the cache's entries must not move
  // while the meshes after them are looked up.
  Levels levels{&meshes_.Get(mesh), nullptr, 0.0f};
  if (mesh->lighter && !mesh->lighter->indices.empty()) {
    levels.lighter = &meshes_.Get(mesh->lighter);
    levels.lighterDetail = mesh->lighterDetail;
  }
  return levels;
}

void WorldRenderer::Collect(const Scene& scene, glm::vec3 eye, float reach, const Sight& sight,
                            const MagnifiedDepth& magnified) {
  copies_.clear();
  auto add = [&](const Levels& levels, const Material& material, const glm::mat4& model,
                 const glm::mat3& normal, const Mesh* mesh) {
    // Measured to the copy's origin, which also decides the drawing order.
    const float distance = glm::distance(glm::vec3(model[3]), eye);
    const float scale = LargestScale(model);
    // A long ground piece, scaled by its largest axis, reaches far from its centre.
    if (distance - levels.full->radius * scale > reach) return;
    // The lighter mesh is taken once what it leaves out would show as less than a pixel.
    const bool far =
        levels.lighter != nullptr && sight.Seen(levels.lighterDetail * scale, distance) < 1.0f;
    // Only a piece the eye stands over spans depths both near and far enough to be worth two
    // draws.
    const TexturePtr& texture = material.mainTexture;
    // Particles pass no mesh and are not split. The texture's size is read only after the sampler
    // test has passed, so the order of these conditions matters.
    const float magnifiedWithin =
        mesh != nullptr && distance < levels.full->radius * scale &&
                textures_.TopLevelSampler(texture) != 0
            ? magnified.Of(*mesh, model, eye, texture->width, texture->height)
            : 0.0f;
    copies_.push_back({far ? levels.lighter : levels.full,
                       &material,
                       {model, normal},
                       distance,
                       magnifiedWithin});
  };
  for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
    if (!renderer->IsLive() || !renderer->material) continue;
    const GameObject& object = renderer->Object();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    // A mesh without indices has nothing to draw, and is dropped before the cache is asked for it.
    if (filter == nullptr || !filter->mesh || filter->mesh->indices.empty()) continue;
    // Scale applies first, then rotation, then position. Another order would stretch the piece
    // along the world's axes or swing it about the origin.
    const glm::mat4 model = glm::scale(
        glm::translate(glm::mat4(1.0f), ToGlm(object.Position())) * Rotation(object.Rotation()),
        ToGlm(object.LossyScale()));
    // Normals need the inverse transpose to stay square to a surface that is scaled unevenly:
    // stretching x by 2 halves a normal's x. The shader makes them unit length again.
    add(LevelsOf(filter->mesh), *renderer->material, model,
        glm::transpose(glm::inverse(glm::mat3(model))), filter->mesh.get());
  }
  for (ParticleRenderer* renderer : scene.FindComponents<ParticleRenderer>()) {
    const ParticleSystem* system = renderer->Object().GetComponent<ParticleSystem>();
    if (!renderer->IsLive() || system == nullptr || !renderer->material || !renderer->mesh ||
        renderer->mesh->indices.empty()) {
      continue;
    }
    // Looked up once for each system, not for each of its particles.
    const Levels levels = LevelsOf(renderer->mesh);
    const ParticleList& particles = system->particles;
    for (std::size_t i = 0; i < particles.Size(); ++i) {
      // Grow in and shrink out rather than pop.
      const float life = particles.age[i] / std::max(particles.lifetime[i], 0.001f);
      // Full size lasts from a sixth of the life to five sixths. With a lifetime of 2 and an age
      // of 0.1, life is 0.05 and the scale 0.3.
      const float fade = std::clamp(std::min(life, 1.0f - life) * 6.0f, 0.0f, 1.0f);
      // Skips particles of no size, among them those emitted this frame with an age of 0.
      if (fade <= 0.0f) continue;
      const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), glm::radians(particles.spin[i]),
                                         glm::vec3(0.3f, 1.0f, 0.2f));
      const glm::mat4 model =
          glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(particles.Position(i))) * spin,
                     glm::vec3(particles.size[i] * fade));
      // The scale is the same on all axes, so the rotation alone turns the normals and no inverse
      // is needed for each particle.
      add(levels, *renderer->material, model, glm::mat3(spin), nullptr);
    }
  }
}

void WorldRenderer::Batch(std::vector<Copy>::const_iterator begin,
                          std::vector<Copy>::const_iterator end, std::vector<Batched>& into) {
  for (auto copy = begin; copy != end; ++copy) {
    // The first copy always opens a batch, and the check for it must come first, as there is no
    // copy before it to compare with.
    if (copy == begin || !SameBatch(*copy, *(copy - 1))) {
      into.push_back(
          {copy->mesh, copy->material, instances_.size(), 0, copy->distance, copy->magnified});
    }
    // The new batch took the list's size as its first index, so this push has to follow it. Copies
    // A, A, B on an empty list give one batch from 0 with two copies and one from 2 with one.
    instances_.push_back(copy->instance);
    Batched& batch = into.back();
    ++batch.count;
    // The nearest copy places the whole batch in the near-to-far order.
    batch.distance = std::min(batch.distance, copy->distance);
    // The split must hold for every copy in the batch, so the smallest depth wins: 8 and 0 give 0,
    // and the batch is drawn whole.
    batch.magnified = std::min(batch.magnified, copy->magnified);
  }
}

void WorldRenderer::Submit(const Batched& batch, RenderStats& stats) {
  const Material& material = *batch.material;
  glUniform4f(color_, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform2f(uvOffset_, material.mainTextureOffset.x, material.mainTextureOffset.y);
  // `bound_` must match what is really bound to unit 0, so any other bind within the pass has to
  // go through it.
  if (const GLuint texture = textures_.Get(material.mainTexture); texture != bound_) {
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
    ++stats.textureBinds;
  }
  // Attribute pointers belong to the bound vertex array, so the mesh's must be bound before the
  // instance buffer is pointed at this batch's first copy.
  glBindVertexArray(batch.mesh->vertexArray);
  instanceBuffer_.PointAt(batch.first);
  const auto count = static_cast<GLsizei>(batch.count);
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.draws;
  // Three indices make a triangle, counted once for each copy: 36 indices and 10 copies add 120.
  stats.triangles += static_cast<std::int64_t>(batch.mesh->indexCount / 3) * count;
}

void WorldRenderer::SubmitSplit(const Batched& batch, const Frustum& frustum, RenderStats& stats) {
  // The parts overlap a little, so that no pixel along the cut falls between them: there both
  // samplings read the top level alone and agree.
  constexpr float kOverlap = 0.97f;
  // With a magnified depth of 10 the near part ends at 10 and the far part starts at 9.7. A depth
  // beyond the far plane is cut back to it.
  const float cut = std::min(batch.magnified, frustum.farPlane);
  // A sampler bound to the unit overrides the texture's own filtering whichever texture Submit
  // binds there. It has to be unbound before the far part, which needs the mip levels.
  glBindSampler(0, textures_.TopLevelSampler(batch.material->mainTexture));
  SubmitBetween(batch, frustum, frustum.nearPlane, cut, stats);
  glBindSampler(0, 0);
  SubmitBetween(batch, frustum, cut * kOverlap, frustum.farPlane, stats);
  // The depth range and the projection are put back to the whole frustum, because Submit sets
  // neither and the next batch may be drawn unsplit.
  glDepthRangef(0.0f, 1.0f);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE,
                     glm::value_ptr(frustum.ViewProjection(frustum.nearPlane, frustum.farPlane)));
}

void WorldRenderer::SubmitBetween(const Batched& batch, const Frustum& frustum, float nearPlane,
                                  float farPlane, RenderStats& stats) {
  // Each part's depths are the whole frustum's, so that the parts and every other draw share
  // one depth buffer.
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE,
                     glm::value_ptr(frustum.ViewProjection(nearPlane, farPlane)));
  // Perspective depth is linear in 1 / depth, so squeezing the part's 0 to 1 between these two
  // ends gives the very curve of the whole frustum. With planes at 1 and 100, a part from 1 to 2
  // fills 0 to about 0.505.
  glDepthRangef(frustum.DepthAt(nearPlane), frustum.DepthAt(farPlane));
  Submit(batch, stats);
}

}  // namespace rollway
