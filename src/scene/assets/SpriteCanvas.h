#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Texture.h"
#include "platform/Vector2.h"

namespace rollway {

// Draws UI sprites from signed distance functions, antialiased, each shape over the last. The
// canvas spans -1..1 on both axes, y up; a distance is negative inside a shape. A shape is
// anything callable as float(Vector2): it is called for every pixel near its edge, so it is
// taken as it is, not behind a std::function.
class SpriteCanvas {
 public:
  explicit SpriteCanvas(int size);

  template <class Shape>
  void Fill(const Shape& shape, Color color);
  // A soft shadow of the shape, dropped a little below it.
  template <class Shape>
  void Shadow(const Shape& shape, Color color);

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

template <class Shape>
void SpriteCanvas::Fill(const Shape& shape, Color color) {
  // Blocks wholly inside or outside the shape are decided by one distance at their centre,
  // which is safe for distances that grow no faster than the true distance.
  constexpr int kBlock = 8;
  const float pixel = 2.0f / static_cast<float>(size_);
  const float reach = (static_cast<float>(kBlock) * 1.5f + 1.0f) * pixel;
  auto point = [&](float column, float row) {
    return Vector2{(column + 0.5f) * pixel - 1.0f, 1.0f - (row + 0.5f) * pixel};
  };
  for (int blockRow = 0; blockRow < size_; blockRow += kBlock) {
    for (int blockColumn = 0; blockColumn < size_; blockColumn += kBlock) {
      const float half = static_cast<float>(kBlock) * 0.5f - 0.5f;
      const float centre =
          shape(point(static_cast<float>(blockColumn) + half, static_cast<float>(blockRow) + half));
      if (centre > reach) continue;
      const bool inside = centre < -reach;
      for (int row = blockRow; row < std::min(blockRow + kBlock, size_); ++row) {
        for (int column = blockColumn; column < std::min(blockColumn + kBlock, size_); ++column) {
          const float coverage = inside ? 1.0f
                                        : std::clamp(0.5f - shape(point(static_cast<float>(column),
                                                                        static_cast<float>(row))) /
                                                                pixel,
                                                     0.0f, 1.0f);
          if (coverage > 0.0f) {
            Blend(static_cast<std::size_t>(row) * static_cast<std::size_t>(size_) +
                      static_cast<std::size_t>(column),
                  color, coverage);
          }
        }
      }
    }
  }
}

template <class Shape>
void SpriteCanvas::Shadow(const Shape& shape, Color color) {
  constexpr float kDrop = 0.05f;
  constexpr float kSoftness = 0.09f;
  const float pixel = 2.0f / static_cast<float>(size_);
  Fill(
      [&](Vector2 p) {
        // A wide smooth edge: distance scaled so coverage falls off over kSoftness.
        const float d = shape(Vector2{p.x, p.y + kDrop});
        return (d + kSoftness * 0.3f) / kSoftness * pixel;
      },
      color);
}

}  // namespace rollway
