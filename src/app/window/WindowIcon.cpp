#include "app/window/WindowIcon.h"

#include <algorithm>
#include <cmath>

namespace rollway {
namespace {

struct Rgb {
  float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The picture on a unit square, y down, in the units of the SVG's 64-unit viewBox over 64.
constexpr float kCorner = 13.0f / 64.0f;
constexpr Rgb kTileTop{0.165f, 0.106f, 0.431f};
constexpr Rgb kTileBottom{0.294f, 0.184f, 0.659f};
constexpr Rgb kTrack{0.247f, 0.663f, 0.961f};
constexpr Rgb kPearlLight{1.0f, 1.0f, 1.0f};
constexpr Rgb kPearlShade{0.788f, 0.804f, 0.878f};
constexpr float kBallX = 0.5f;
constexpr float kBallY = 39.7f / 64.0f;
constexpr float kBallRadius = 12.8f / 64.0f;

bool InTile(float x, float y) {
  const float dx = std::max({kCorner - x, x - (1.0f - kCorner), 0.0f});
  const float dy = std::max({kCorner - y, y - (1.0f - kCorner), 0.0f});
  return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f && dx * dx + dy * dy <= kCorner * kCorner;
}

// The track narrows towards the horizon: 10.2 units wide at y 16, 51.2 at the foot.
bool InTrack(float x, float y) {
  if (y < 0.25f) return false;
  const float halfWidth = 0.08f + (y - 0.25f) / 0.75f * 0.32f;
  return std::abs(x - 0.5f) <= halfWidth;
}

// Returns the colour and the coverage (0: outside the tile) of one sample.
Rgb Sample(float x, float y, bool& covered) {
  covered = InTile(x, y);
  const float dx = x - kBallX;
  const float dy = y - kBallY;
  if (dx * dx + dy * dy <= kBallRadius * kBallRadius) {
    // Lit from the upper left, like the SVG's radial gradient.
    const float hx = x - (kBallX - 0.3f * kBallRadius);
    const float hy = y - (kBallY - 0.3f * kBallRadius);
    covered = true;
    return Mix(kPearlLight, kPearlShade, std::sqrt(hx * hx + hy * hy) / (1.5f * kBallRadius));
  }
  if (InTrack(x, y)) return kTrack;
  return Mix(kTileTop, kTileBottom, y);
}

}  // namespace

std::vector<std::uint8_t> DrawWindowIcon(int size) {
  constexpr int kSamples = 4;  // per side of a pixel, for smooth edges
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0.0f, g = 0.0f, b = 0.0f, coverage = 0.0f;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          bool covered = false;
          const Rgb c = Sample((px + (sx + 0.5f) / kSamples) / size,
                               (py + (sy + 0.5f) / kSamples) / size, covered);
          if (!covered) continue;
          r += c.r;
          g += c.g;
          b += c.b;
          coverage += 1.0f;
        }
      }
      std::uint8_t* out = &pixels[(static_cast<std::size_t>(py) * size + px) * 4];
      if (coverage > 0.0f) {
        out[0] = static_cast<std::uint8_t>(std::lround(r / coverage * 255.0f));
        out[1] = static_cast<std::uint8_t>(std::lround(g / coverage * 255.0f));
        out[2] = static_cast<std::uint8_t>(std::lround(b / coverage * 255.0f));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(coverage / (kSamples * kSamples) * 255.0f));
    }
  }
  return pixels;
}

}  // namespace rollway
