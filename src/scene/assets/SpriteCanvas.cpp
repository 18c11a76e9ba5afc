/*
 * Layers flat colours on a square canvas through coverage masks and turns the result into an RGBA
 * byte texture. Fill passes covered pixels to Blend, so later fills lie over earlier ones, and
 * ToTexture converts the pixels without changing them. The sdf functions give signed distances,
 * negative inside a shape and positive outside.
 */
#include "scene/assets/SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/assets/ChannelByte.h"

namespace rollway {
namespace {

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

SpriteCanvas::SpriteCanvas(int size)
    : size_(size),
      pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size),
              Color{1.0f, 1.0f, 1.0f, 0.0f}) {}

// Colours are stored without premultiplied alpha, so mix divides by the combined alpha; the return
// before it avoids dividing by zero.
void SpriteCanvas::Blend(std::size_t texel, Color color, float coverage) {
  Color& dst = pixels_[texel];
  const float a = color.a * coverage;
  // What the mix below gives exactly for an opaque cover, without its divisions.
  if (a == 1.0f) {
    dst = {color.r, color.g, color.b, 1.0f};
    return;
  }
  const float outA = a + dst.a * (1.0f - a);
  if (outA <= 0.0f) return;
  auto mix = [&](float src, float d) { return (src * a + d * dst.a * (1.0f - a)) / outA; };
  dst = {mix(color.r, dst.r), mix(color.g, dst.g), mix(color.b, dst.b), outA};
}

// Canvas and mask are matched by pixel index, so the mask needs the canvas's dimensions.
void SpriteCanvas::Fill(const Coverage& shape, Color color) {
  for (std::size_t pixel = 0; pixel < shape.PixelCount(); ++pixel) {
    if (const float coverage = shape.At(pixel); coverage > 0.0f) Blend(pixel, color, coverage);
  }
}

std::shared_ptr<Texture> SpriteCanvas::ToTexture(std::string name) const {
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = size_;
  texture->height = size_;
  texture->repeat = false;
  texture->rgba.resize(pixels_.size() * 4);
  std::uint8_t* out = texture->rgba.data();
  // Most pixels repeat the one before (the empty margin, a shape's inside): those copy its bytes.
  Color last{0.0f, 0.0f, 0.0f, 0.0f};
  std::uint8_t bytes[4] = {0, 0, 0, 0};
  for (const Color& c : pixels_) {
    // bytes must stay the conversion of last, so both change together here.
    if (c.r != last.r || c.g != last.g || c.b != last.b || c.a != last.a) {
      last = c;
      bytes[0] = ChannelByte(c.r);
      bytes[1] = ChannelByte(c.g);
      bytes[2] = ChannelByte(c.b);
      bytes[3] = ChannelByte(c.a);
    }
    out = std::copy(bytes, bytes + 4, out);
  }
  return texture;
}

namespace sdf {

float Circle(Vector2 p, Vector2 centre, float radius) { return Length(p - centre) - radius; }

// Measures to a box shrunk by the radius, then grows it back, which rounds the corners. For half
// (10, 6), radius 2 and a point 13 right of the centre, q is (5, -4) and the distance 3. The
// radius should not exceed the smaller half extent.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
  const Vector2 q{std::abs(p.x - centre.x) - half.x + radius,
                  std::abs(p.y - centre.y) - half.y + radius};
  const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  const Vector2 pa = p - a;
  const Vector2 ba = b - a;
  // Clamping to the ends gives round caps. a and b must differ, or this divides by zero.
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Length(pa - ba * h) - halfWidth;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge crossed level with p, so either winding works. Needs at least one corner and no equal
// neighbours.
float Polygon(Vector2 p, std::span<const Vector2> v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vector2 e = v[j] - v[i];
    const Vector2 w = p - v[i];
    const Vector2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // One end counts as level with p and the other doesn't, so a corner at exactly p's height
    // isn't counted twice.
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float Arc(Vector2 p, Vector2 centre, float radius, float halfWidth, float direction,
          float halfAngle) {
  const Vector2 q = p - centre;
  const float ring = std::abs(Length(q) - radius) - halfWidth;
  const float toRadians = std::numbers::pi_v<float> / 180.0f;
  float off = std::atan2(q.y, q.x) - direction * toRadians;
  // Brings the difference into -pi..pi: an angle of -170 degrees against a direction of 170 is 20
  // apart, not 340.
  off = std::remainder(off, 2.0f * std::numbers::pi_v<float>);
  // Angle past the end turned into length along the middle radius, to compare with ring.
  const float wedge = (std::abs(off) - halfAngle * toRadians) * radius;
  return std::max(ring, wedge);
}

float Heart(Vector2 p, Vector2 centre, float size) {
  // A heart of height about `size`, its dip at the top and its point at the bottom.
  Vector2 q = (p - centre) * (1.0f / size) + Vector2{0.0f, 0.5f};
  // The shape is symmetric, so the right half serves for both.
  q.x = std::abs(q.x);
  auto dot2 = [](Vector2 v) { return Dot(v, v); };
  float d = 0.0f;
  if (q.y + q.x > 1.0f) {
    // The round lobe; below it, the nearer of the dip and the straight diagonal side decides.
    d = std::sqrt(dot2(q - Vector2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
  } else {
    const float m = 0.5f * std::max(q.x + q.y, 0.0f);
    d = std::sqrt(std::min(dot2(q - Vector2{0.0f, 1.0f}), dot2(q - Vector2{m, m}))) *
        (q.x - q.y > 0.0f ? 1.0f : -1.0f);
  }
  return d * size;
}

std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner) {
  std::vector<Vector2> corners;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up and steps 36 degrees, outer and inner corners alternating, in the outline
    // order Polygon needs.
    const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5.0f);
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  return corners;
}

}  // namespace sdf
}  // namespace rollway
