/*
 * Draws small lit pictures on the CPU: Ball works out a sphere pixel by pixel, while Object
 * rasterises a mesh. Both read the material's texture through Sample, tint it, light it with Shade
 * and lay the result over a ground shadow with Compose. Lighting and depth share one view space in
 * which the eye looks along +z, so a smaller z is nearer and a surface facing the eye has a normal
 * with negative z. Object fills its depth and colour buffers before Paint asks for pixels, because
 * the last pass averages them.
 */
#include "scene/assets/PreviewRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/MathUtil.h"
#include "scene/assets/TextureFactory.h"

namespace rollway::previews {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Towards the light, in view space: up, left and in front. The eye looks along +z.
const Vector3 kToLight =
    Vector3{-0.45f, 0.75f, -0.5f} * (1.0f / std::sqrt(0.45f * 0.45f + 0.75f * 0.75f + 0.25f));
// Halfway between the light and the direction back to the eye, for the highlight in Shade. It
// reads kToLight while being initialised, so it has to stay below it.
const Vector3 kHalfway = [] {
  const Vector3 h = kToLight + Vector3{0.0f, 0.0f, -1.0f};
  return h * (1.0f / std::sqrt(h.SquaredLength()));
}();

// Expects a unit normal in view space. Brightness runs from 0.42 facing away from the light to
// 1.12 facing it, so channels can pass 1. Alpha comes back as 1 because callers carry coverage
// separately.
Color Shade(Color base, Vector3 normal) {
  const float diffuse = std::max(normal.Dot(kToLight), 0.0f);
  const float specular = std::pow(std::max(normal.Dot(kHalfway), 0.0f), 36.0f) * 0.45f;
  // Zero where the surface faces the eye (normal.z = -1), rising to 0.12 at the silhouette, where
  // normal.z reaches 0.
  const float rim = std::pow(1.0f - std::clamp(-normal.z, 0.0f, 1.0f), 3.0f) * 0.12f;
  const float light = 0.42f + 0.7f * diffuse;
  return {base.r * light + specular + rim, base.g * light + specular + rim,
          base.b * light + specular + rim, 1.0f};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The soft shadow on the ground under the picture's subject, as a coverage 0..1.
float ShadowAt(float x, float y) {
  // An ellipse 0.62 by 0.1 in half extent, centred at y = -0.82 in a picture that spans -1..1 with
  // y up.
  const float dx = x / 0.62f, dy = (y + 0.82f) / 0.1f;
  return std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) * 0.45f;
}

// Over: the subject's colour with coverage over the shadow.
Color Compose(Color subject, float coverage, float shadow) {
  const float a = coverage + shadow * (1.0f - coverage);
  // Leaves before mix divides by a zero alpha.
  if (a <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const Color shade{0.05f, 0.03f, 0.15f, 1.0f};
  // The result is not premultiplied, hence the division by a. With coverage 0.5 and shadow 0.4, a
  // is 0.7 and the subject weighs 0.5 / 0.7 of the colour.
  auto mix = [&](float s, float d) { return (s * coverage + d * shadow * (1.0f - coverage)) / a; };
  return {mix(subject.r, shade.r), mix(subject.g, shade.g), mix(subject.b, shade.b), a};
}

// A zero vector, as when opposite normals cancel out, becomes one facing the eye instead of
// dividing by zero.
Vector3 Normalized(Vector3 v) {
  const float length = std::sqrt(v.SquaredLength());
  return length > 0.0f ? v * (1.0f / length) : Vector3{0.0f, 0.0f, -1.0f};
}

// Turned to show its top and one side: a yaw about y, then a pitch about x.
Vector3 Turn(Vector3 p) {
  // A negative pitch tips the top towards the eye.
  constexpr float kYaw = 35.0f * kPi / 180.0f, kPitch = -28.0f * kPi / 180.0f;
  // A rotation without scale or translation, so Object can use it for normals as well as
  // positions. The top (0, 1, 0) ends near (0, 0.88, -0.47), closer to the eye.
  const Vector3 yawed{p.x * std::cos(kYaw) + p.z * std::sin(kYaw), p.y,
                      -p.x * std::sin(kYaw) + p.z * std::cos(kYaw)};
  return {yawed.x, yawed.y * std::cos(kPitch) - yawed.z * std::sin(kPitch),
          yawed.y * std::sin(kPitch) + yawed.z * std::cos(kPitch)};
}

}  // namespace

Color Sample(const Texture* texture, float u, float v) {
  if (texture == nullptr || texture->width <= 0 || texture->height <= 0) return {1, 1, 1, 1};
  // The half texel puts sample points on texel centres. With a width of 4, u = 0 gives x = -0.5,
  // an even mix of texel 3 (wrapped from -1) and texel 0.
  const float x = (u - std::floor(u)) * static_cast<float>(texture->width) - 0.5f;
  const float y = (1.0f - (v - std::floor(v))) * static_cast<float>(texture->height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto texel = [&](int tx, int ty) {
    // C++ remainders keep the sign of a negative number, so the width is added before the second
    // remainder: -1 becomes width - 1.
    tx = ((tx % texture->width) + texture->width) % texture->width;
    ty = ((ty % texture->height) + texture->height) % texture->height;
    const std::size_t at =
        (static_cast<std::size_t>(ty) * static_cast<std::size_t>(texture->width) +
         static_cast<std::size_t>(tx)) *
        4;
    const auto& px = texture->rgba;
    return Color{px[at] / 255.0f, px[at + 1] / 255.0f, px[at + 2] / 255.0f, px[at + 3] / 255.0f};
  };
  return Lerp(Lerp(texel(x0, y0), texel(x0 + 1, y0), fx),
              Lerp(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx), fy);
}

std::shared_ptr<Texture> Ball(const Material& material, int size) {
  constexpr float kRadius = 0.74f;
  const float pixel = 2.0f / static_cast<float>(size);
  return textures::Paint(material.name + " Preview", size, size, [&](float u, float v) {
    // The ball sits 0.06 above the middle to leave room for its shadow; ShadowAt gets y with that
    // shift undone.
    const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f - 0.06f;
    const float r = std::sqrt(x * x + y * y);
    // A ramp one pixel wide, half covered exactly on the radius.
    const float coverage = std::clamp((kRadius - r) / pixel + 0.5f, 0.0f, 1.0f);
    Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    if (coverage > 0.0f) {
      const float nx = std::min(x / kRadius, 1.0f), ny = std::min(y / kRadius, 1.0f);
      // Soft edge pixels lie slightly outside the radius, where the root would be of a negative
      // number; the max makes z zero there.
      const Vector3 view{nx, ny, -std::sqrt(std::max(1.0f - nx * nx - ny * ny, 0.0f))};
      // The same point in the ball's own space, to read its texture as the mesh maps it.
      const Vector3 own = Normalized(Turn(view));
      const float theta = std::acos(std::clamp(own.y, -1.0f, 1.0f));
      float phi = std::atan2(own.z, own.x);
      // atan2 gives -pi..pi, while u needs a full turn counted from 0.
      if (phi < 0.0f) phi += 2.0f * kPi;
      const Color base = Multiply(material.color, Sample(material.mainTexture.get(),
                                                         phi / (2.0f * kPi), 1.0f - theta / kPi));
      colour = Shade(base, Normalized(view));
    }
    return Compose(colour, coverage, ShadowAt(x, y + 0.06f));
  });
}

std::shared_ptr<Texture> Object(const Mesh& mesh, const Material& material, int size) {
  // Drawn at twice the size with a depth buffer, then averaged down for smooth edges.
  const int big = size * 2;
  std::vector<Vector3> turned(mesh.positions.size());
  std::transform(mesh.positions.begin(), mesh.positions.end(), turned.begin(), Turn);
  float extent = 0.0f;
  // Measured from the origin after turning, without recentring the mesh, so the farthest corner
  // lands 0.72 from the middle in x or y.
  for (const Vector3& p : turned) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
  const float scale = 0.72f / std::max(extent, 0.001f);
  auto toPixel = [&](Vector3 p) {
    // Rows count downwards, hence the flipped y. z stays unscaled since it serves for depth
    // comparison alone.
    return Vector3{(p.x * scale + 1.0f) * 0.5f * static_cast<float>(big),
                   (1.0f - (p.y * scale + 0.06f + 1.0f) * 0.5f) * static_cast<float>(big), p.z};
  };
  const std::size_t count = static_cast<std::size_t>(big) * static_cast<std::size_t>(big);
  std::vector<float> depth(count, std::numeric_limits<float>::max());
  std::vector<Color> colour(count, Color{0.0f, 0.0f, 0.0f, 0.0f});
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::array<std::uint32_t, 3> corner = {mesh.indices[i], mesh.indices[i + 1],
                                                 mesh.indices[i + 2]};
    std::array<Vector3, 3> s;
    for (int k = 0; k < 3; ++k) s[k] = toPixel(turned[corner[k]]);
    // Twice the signed area. Dividing by it in edge makes the weights positive inside for either
    // winding, so no triangle is culled.
    const float area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    // A triangle seen edge-on covers nothing and would make that division blow up.
    if (std::abs(area) < 1e-6f) continue;
    const int minX = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int maxX =
        std::min(big - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int minY = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int maxY =
        std::min(big - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int py = minY; py <= maxY; ++py) {
      for (int px = minX; px <= maxX; ++px) {
        const float cx = static_cast<float>(px) + 0.5f, cy = static_cast<float>(py) + 0.5f;
        auto edge = [&](const Vector3& a, const Vector3& b) {
          return ((b.x - a.x) * (cy - a.y) - (cx - a.x) * (b.y - a.y)) / area;
        };
        // Each weight belongs to the corner opposite its edge, and the three add up to 1. The
        // projection has no perspective, so they interpolate depth, normals and texture
        // coordinates linearly without correction.
        const float w0 = edge(s[1], s[2]), w1 = edge(s[2], s[0]), w2 = edge(s[0], s[1]);
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        const std::size_t at = static_cast<std::size_t>(py) * static_cast<std::size_t>(big) +
                               static_cast<std::size_t>(px);
        // At equal depth the triangle drawn first stays.
        if (z >= depth[at]) continue;
        depth[at] = z;
        const Vector3 normal =
            Normalized(Turn(mesh.normals[corner[0]] * w0 + mesh.normals[corner[1]] * w1 +
                            mesh.normals[corner[2]] * w2));
        const Vector2 uv =
            mesh.uvs[corner[0]] * w0 + mesh.uvs[corner[1]] * w1 + mesh.uvs[corner[2]] * w2;
        const Color base = Multiply(material.color, Sample(material.mainTexture.get(), uv.x, uv.y));
        // Back faces are drawn too, so a normal pointing away from the eye is turned round before
        // lighting.
        colour[at] = Shade(base, normal.z > 0.0f ? -normal : normal);
      }
    }
  }
  return textures::Paint(mesh.name + " Preview", size, size, [&](float u, float v) {
    const int column = std::min(static_cast<int>(u * static_cast<float>(size)), size - 1);
    const int row = std::min(static_cast<int>((1.0f - v) * static_cast<float>(size)), size - 1);
    Color sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        const Color c =
            colour[static_cast<std::size_t>(row * 2 + dy) * static_cast<std::size_t>(big) +
                   static_cast<std::size_t>(column * 2 + dx)];
        // Weighted by alpha so that empty samples don't darken the edge: with two of four samples
        // covered, coverage is 0.5 and the colour is the mean of those two.
        sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
      }
    }
    const float coverage = sum.a * 0.25f;
    const Color subject = sum.a > 0.0f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f}
                                       : Color{0.0f, 0.0f, 0.0f, 0.0f};
    return Compose(subject, coverage, ShadowAt(u * 2.0f - 1.0f, v * 2.0f - 1.0f));
  });
}

}  // namespace rollway::previews
