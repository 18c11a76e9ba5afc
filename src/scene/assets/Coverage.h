#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/Vector2.h"

namespace rollway {

// Calls use(pixel, coverage) for every pixel of a size x size canvas that a shape covers at
// all, the pixels numbered row by row from the top. The canvas spans -1..1 on both axes, y up;
// a shape is a float(Vector2) distance, negative inside, antialiased over one pixel.
template <class Shape, class Use>
void EachCovered(int size, const Shape& shape, const Use& use) {
  // Blocks wholly inside or outside the shape are decided by one distance at their centre,
  // which is safe for distances that grow no faster than the true distance.
  constexpr int kBlock = 8;
  const float pixel = 2.0f / static_cast<float>(size);
  const float reach = (static_cast<float>(kBlock) * 1.5f + 1.0f) * pixel;
  auto point = [&](float column, float row) {
    return Vector2{(column + 0.5f) * pixel - 1.0f, 1.0f - (row + 0.5f) * pixel};
  };
  for (int blockRow = 0; blockRow < size; blockRow += kBlock) {
    for (int blockColumn = 0; blockColumn < size; blockColumn += kBlock) {
      const float half = static_cast<float>(kBlock) * 0.5f - 0.5f;
      const float centre =
          shape(point(static_cast<float>(blockColumn) + half, static_cast<float>(blockRow) + half));
      if (centre > reach) continue;
      const bool inside = centre < -reach;
      for (int row = blockRow; row < std::min(blockRow + kBlock, size); ++row) {
        for (int column = blockColumn; column < std::min(blockColumn + kBlock, size); ++column) {
          const float coverage = inside ? 1.0f
                                        : std::clamp(0.5f - shape(point(static_cast<float>(column),
                                                                        static_cast<float>(row))) /
                                                                pixel,
                                                     0.0f, 1.0f);
          if (coverage > 0.0f) {
            use(static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                    static_cast<std::size_t>(column),
                coverage);
          }
        }
      }
    }
  }
}

// The distance whose cover is a soft shadow of the shape, dropped a little below it.
template <class Shape>
auto SoftShadow(int size, const Shape& shape) {
  constexpr float kDrop = 0.05f;
  constexpr float kSoftness = 0.09f;
  const float pixel = 2.0f / static_cast<float>(size);
  return [&shape, pixel](Vector2 p) {
    // A wide smooth edge: distance scaled so coverage falls off over kSoftness.
    const float d = shape(Vector2{p.x, p.y + kDrop});
    return (d + kSoftness * 0.3f) / kSoftness * pixel;
  };
}

// A shape's cover worked out once, for a shape painted on several canvases of one size.
class Coverage {
 public:
  template <class Shape>
  Coverage(int size, const Shape& shape)
      : size_(size), pixels_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) {
    EachCovered(size, shape,
                [this](std::size_t pixel, float coverage) { pixels_[pixel] = coverage; });
  }

  int Size() const { return size_; }
  // 0 for a pixel the shape does not reach.
  float At(std::size_t pixel) const { return pixels_[pixel]; }
  std::size_t PixelCount() const { return pixels_.size(); }

 private:
  int size_;
  std::vector<float> pixels_;
};

}  // namespace rollway
