#include "scene/assets/TextureFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/MathUtil.h"
#include "platform/Vector2.h"
#include "scene/assets/Palette.h"

namespace rollway::textures {
namespace {

Color Grey(float value) { return {value, value, value, 1.0f}; }

// 1 on a line of half-width `half` around `centre`, fading out over `soft`.
float Line(float x, float centre, float half, float soft) {
  const float d = std::abs(x - centre) - half;
  return 1.0f - std::clamp(d / soft, 0.0f, 1.0f);
}

float Fract(float x) { return x - std::floor(x); }

// A repeatable pseudo-random value in 0..1 for a cell of a grid.
float Hash(int x, int y) {
  auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Lane separators sit 1 unit either side of the middle of the 7-unit track.
constexpr float kLaneLeft = 2.5f / 7.0f;
constexpr float kLaneRight = 4.5f / 7.0f;

// World textures are seen from afar and at grazing angles: they come with their mip levels.
template <class Shader>
std::shared_ptr<Texture> PaintSurface(std::string name, int width, int height,
                                      const Shader& shader) {
  std::shared_ptr<Texture> texture = Paint(std::move(name), width, height, shader);
  MakeMipLevels(*texture);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> TrackLanes() {
  return PaintSurface("Track Lanes", 256, 256, [](float u, float v) {
    const float dash = Line(Fract(v * 2.0f), 0.5f, 0.22f, 0.04f);
    const float lanes =
        std::max(Line(u, kLaneLeft, 0.006f, 0.008f), Line(u, kLaneRight, 0.006f, 0.008f)) * dash;
    const float edges = std::max(Line(u, 0.02f, 0.008f, 0.01f), Line(u, 0.98f, 0.008f, 0.01f));
    const float seam = Line(Fract(v), 0.0f, 0.004f, 0.01f) * 0.08f;
    return Grey(0.55f + 0.45f * std::max(lanes, edges) - seam);
  });
}

std::shared_ptr<Texture> TrackChecker() {
  return PaintSurface("Track Checker", 256, 256, [](float u, float v) {
    const int cu = static_cast<int>(std::floor(u * 7.0f));
    const int cv = static_cast<int>(std::floor(v * 8.0f));
    const float cell = (cu + cv) % 2 == 0 ? 0.52f : 0.66f;
    const float grout = std::max(Line(Fract(u * 7.0f), 0.0f, 0.02f, 0.03f),
                                 Line(Fract(v * 8.0f), 0.0f, 0.02f, 0.03f));
    return Grey(Lerp(cell, 0.8f, grout * 0.6f));
  });
}

std::shared_ptr<Texture> TrackChevrons() {
  return PaintSurface("Track Chevrons", 256, 256, [](float u, float v) {
    const float x = std::abs(u - 0.5f);
    const float chevron = Line(Fract(v * 2.0f - x * 1.2f), 0.5f, 0.06f, 0.03f);
    const float band = x < 0.13f ? 1.0f : 0.0f;
    const float edges = std::max(Line(u, 0.02f, 0.008f, 0.01f), Line(u, 0.98f, 0.008f, 0.01f));
    return Grey(0.55f + 0.4f * std::max(chevron * band, edges));
  });
}

std::shared_ptr<Texture> TrackGrid() {
  return PaintSurface("Track Grid", 256, 256, [](float u, float v) {
    const float grid = std::max(Line(Fract(u * 7.0f), 0.5f, 0.015f, 0.02f),
                                Line(Fract(v * 8.0f), 0.5f, 0.015f, 0.02f));
    const float glow = std::exp(-std::pow((u - 0.5f) * 3.0f, 2.0f)) * 0.08f;
    return Grey(0.5f + glow + 0.4f * grid);
  });
}

std::shared_ptr<Texture> WallBands() {
  // Bands across the wall only: its top face samples a single column.
  return PaintSurface("Wall Bands", 128, 128, [](float u, float) {
    const float band = Line(Fract(u * 2.0f), 0.5f, 0.1f, 0.15f);
    return Grey(0.72f + 0.28f * band);
  });
}

std::shared_ptr<Texture> BallPearl() {
  return PaintSurface("Ball Pearl", 256, 256, [](float u, float v) {
    const Color base = palette::kPearl;
    const float band = Line(v, 0.5f, 0.07f, 0.01f);
    // Dots in four rows; shrunk in u towards the poles where the sphere is narrow.
    const float su = Fract(u * 8.0f) - 0.5f;
    const float sv = Fract(v * 4.0f) - 0.5f;
    const float dot = 1.0f - std::clamp((std::sqrt(su * su + sv * sv) - 0.18f) / 0.05f, 0.0f, 1.0f);
    const bool dotted = std::abs(v - 0.5f) > 0.15f && std::abs(v - 0.5f) < 0.4f;
    Color c = Lerp(base, palette::kWallTeal, band);
    if (dotted) c = Lerp(c, palette::kCoral, dot);
    return c;
  });
}

std::shared_ptr<Texture> WallBricks() {
  // Two courses over the wall's height, bricks a unit long, every other course offset.
  return PaintSurface("Wall Bricks", 128, 128, [](float u, float v) {
    const float course = Fract(v * 2.0f);
    const bool odd = Fract(v) >= 0.5f;
    const float along = Fract(u * 8.0f + (odd ? 0.5f : 0.0f));
    const float mortar =
        std::max(Line(course, 0.0f, 0.05f, 0.03f), Line(along, 0.0f, 0.03f, 0.02f));
    const float face = 0.82f + 0.1f * Line(course, 0.75f, 0.05f, 0.2f);
    return Grey(Lerp(face, 0.34f, mortar));
  });
}

std::shared_ptr<Texture> WallHazard() {
  // Bold diagonal stripes a unit wide, two units apart, with soft edges.
  return PaintSurface("Wall Hazard", 128, 128, [](float u, float v) {
    const float stripe = Line(Fract(u * 4.0f + v * 0.5f), 0.5f, 0.22f, 0.06f);
    return Grey(Lerp(0.3f, 1.0f, stripe));
  });
}

std::shared_ptr<Texture> BallBeach() {
  const Color segments[6] = {palette::kCoral,
                             palette::kGold,
                             palette::kWallTeal,
                             palette::kPearl,
                             palette::Rgb(150, 100, 220),
                             palette::kWallSky};
  return PaintSurface("Ball Beach", 256, 256, [segments](float u, float v) {
    const float s = u * 6.0f;
    const int index = static_cast<int>(std::floor(s)) % 6;
    // A thin white seam between panels and white caps at the poles.
    const float seam =
        std::max(Line(Fract(s), 0.0f, 0.01f, 0.02f), Line(Fract(s), 1.0f, 0.01f, 0.02f));
    const float cap = std::clamp((std::abs(v - 0.5f) - 0.4f) / 0.02f, 0.0f, 1.0f);
    return Lerp(segments[index], palette::kPearl, std::max(seam, cap));
  });
}

std::shared_ptr<Texture> BallLava() {
  // Cracks: where the nearest two cell centres of a wrapped grid are almost equally near. The
  // grid is 8 x 5 cells; the centres of the cells beside it are looked at too.
  constexpr int kColumns = 8, kRows = 5;
  std::array<std::array<Vector2, kColumns + 2>, kRows + 2> centres;
  for (int gy = -1; gy <= kRows; ++gy) {
    for (int gx = -1; gx <= kColumns; ++gx) {
      const int wrapped = ((gx % kColumns) + kColumns) % kColumns;
      const float jx = Hash(wrapped, gy), jy = Hash(gy * 7 + 3, wrapped);
      centres[gy + 1][gx + 1] = {static_cast<float>(gx) + 0.15f + 0.7f * jx,
                                 static_cast<float>(gy) + 0.15f + 0.7f * jy};
    }
  }
  return PaintSurface("Ball Lava", 256, 256, [&centres](float u, float v) {
    const float cu = u * static_cast<float>(kColumns), cv = v * static_cast<float>(kRows);
    const int cellX = static_cast<int>(std::floor(cu)), cellY = static_cast<int>(std::floor(cv));
    float nearest = 9.0f, second = 9.0f;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const Vector2 centre = centres[cellY + dy + 1][cellX + dx + 1];
        const float ddx = centre.x - cu;
        const float ddy = centre.y - cv;
        const float d = std::sqrt(ddx * ddx + ddy * ddy);
        if (d < nearest) {
          second = nearest;
          nearest = d;
        } else if (d < second) {
          second = d;
        }
      }
    }
    const float crack = 1.0f - std::clamp((second - nearest) / 0.16f, 0.0f, 1.0f);
    const Color rock = palette::Rgb(52, 30, 34);
    const Color glow = Lerp(palette::Rgb(255, 90, 30), palette::Rgb(255, 210, 80), crack * crack);
    return Lerp(rock, glow, crack);
  });
}

std::shared_ptr<Texture> BallGalaxy() {
  return PaintSurface("Ball Galaxy", 256, 256, [](float u, float v) {
    const float angle = u * 6.2831853f;
    const float swirl = 0.5f + 0.5f * std::sin(v * 18.0f + std::sin(angle * 2.0f) * 2.5f);
    Color c = Lerp(palette::Rgb(24, 20, 70), palette::Rgb(120, 60, 200), swirl * 0.8f);
    c = Lerp(c, palette::Rgb(80, 200, 255), std::pow(swirl, 8.0f) * 0.7f);
    // Scattered stars.
    const int sx = static_cast<int>(u * 64.0f), sy = static_cast<int>(v * 32.0f);
    if (Hash(sx, sy) > 0.93f) {
      const float fx = Fract(u * 64.0f) - 0.5f, fy = Fract(v * 32.0f) - 0.5f;
      c = Lerp(c, palette::kPearl,
               1.0f - std::clamp(std::sqrt(fx * fx + fy * fy) / 0.3f, 0.0f, 1.0f));
    }
    return c;
  });
}

std::shared_ptr<Texture> ObstacleAtlas() {
  return PaintSurface("Obstacle Atlas", 384, 128, [](float u, float v) {
    const int cell = std::min(static_cast<int>(u * 3.0f), 2);
    switch (cell) {
      case 0:  // coral blocks with a soft light band round the middle
        return Lerp(palette::kCoral, palette::Rgb(255, 170, 150),
                    Line(v, 0.5f, 0.05f, 0.25f) * 0.5f);
      case 1:  // crystals: deep violet at the point to ice at the table
        return Lerp(palette::Rgb(110, 60, 210), palette::Rgb(140, 240, 255), v);
      default: {  // drums: gold and ink rings along the drum, bright rims
        const float ring = Line(Fract(v * 4.0f), 0.5f, 0.18f, 0.03f);
        const float rim = std::max(Line(v, 0.0f, 0.05f, 0.02f), Line(v, 1.0f, 0.05f, 0.02f));
        Color c = Lerp(palette::kGold, palette::Rgb(40, 32, 70), ring);
        return Lerp(c, palette::kPearl, rim * 0.8f);
      }
    }
  });
}

}  // namespace rollway::textures
