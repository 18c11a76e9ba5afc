#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Texture.h"
#include "platform/Vector2.h"

namespace rollway {

// Draws UI sprites from signed distance functions, antialiased, each shape over the last. The
// canvas spans -1..1 on both axes, y up; a distance is negative inside a shape.
class SpriteCanvas {
 public:
  using Distance = std::function<float(Vector2)>;

  explicit SpriteCanvas(int size);

  void Fill(const Distance& shape, Color color);
  // A soft shadow of the shape, dropped a little below it.
  void Shadow(const Distance& shape, Color color);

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
float Polygon(Vector2 p, const std::vector<Vector2>& corners);
// A ring of `radius` and `halfWidth` kept within `halfAngle` degrees of `direction` degrees.
float Arc(Vector2 p, Vector2 centre, float radius, float halfWidth, float direction,
          float halfAngle);
float Heart(Vector2 p, Vector2 centre, float size);
std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner);

}  // namespace sdf
}  // namespace rollway
