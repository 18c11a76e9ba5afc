#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Texture.h"
#include "platform/Vector2.h"
#include "scene/assets/Coverage.h"

namespace rollway {

// Draws UI sprites from signed distance functions, antialiased, each shape over the last. A
// shape is a float(Vector2) distance on the canvas (see EachCovered), or its Coverage when it
// is painted on several canvases.
class SpriteCanvas {
 public:
  explicit SpriteCanvas(int size);

  template <class Shape>
  void Fill(const Shape& shape, Color color) {
    EachCovered(size_, shape,
                [&](std::size_t pixel, float coverage) { Blend(pixel, color, coverage); });
  }
  // Its size must be the canvas's.
  void Fill(const Coverage& shape, Color color);
  // A soft shadow of the shape, dropped a little below it.
  template <class Shape>
  void Shadow(const Shape& shape, Color color) {
    Fill(SoftShadow(size_, shape), color);
  }

  std::shared_ptr<Texture> ToTexture(std::string name) const;

 private:
  void Blend(std::size_t texel, Color color, float coverage);

  int size_;
  std::vector<Color> pixels_;  // straight alpha
};

// Distance functions on the canvas.
namespace sdf {

float Circle(Vector2 p, Vector2 centre, float radius);
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius);
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
float Polygon(Vector2 p, std::span<const Vector2> corners);
// A ring of `radius` and `halfWidth` kept within `halfAngle` degrees of `direction` degrees.
float Arc(Vector2 p, Vector2 centre, float radius, float halfWidth, float direction,
          float halfAngle);
float Heart(Vector2 p, Vector2 centre, float size);
std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner);

}  // namespace sdf

}  // namespace rollway
