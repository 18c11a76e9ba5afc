#include "scene/assets/TextureFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/MathUtil.h"
#include "scene/assets/Palette.h"

namespace rollway::textures {
namespace {

using Shader = std::function<Color(float u, float v)>;

std::uint8_t Byte(float channel) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Fills a texture by evaluating `shader` at every texel centre (u right, v up).
std::shared_ptr<Texture> Paint(std::string name, int size, const Shader& shader) {
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = size;
  texture->height = size;
  texture->rgba.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int row = 0; row < size; ++row) {
    const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(size);
    for (int column = 0; column < size; ++column) {
      const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(size);
      const Color c = shader(u, v);
      texture->rgba.insert(texture->rgba.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
  }
  return texture;
}

Color Grey(float value) { return {value, value, value, 1.0f}; }

// 1 on a line of half-width `half` around `centre`, fading out over `soft`.
float Line(float x, float centre, float half, float soft) {
  const float d = std::abs(x - centre) - half;
  return 1.0f - std::clamp(d / soft, 0.0f, 1.0f);
}

float Fract(float x) { return x - std::floor(x); }

// Lane separators sit 1 unit either side of the middle of the 7-unit track.
constexpr float kLaneLeft = 2.5f / 7.0f;
constexpr float kLaneRight = 4.5f / 7.0f;

}  // namespace

std::shared_ptr<Texture> TrackLanes() {
  return Paint("Track Lanes", 256, [](float u, float v) {
    const float dash = Line(Fract(v * 2.0f), 0.5f, 0.22f, 0.04f);
    const float lanes =
        std::max(Line(u, kLaneLeft, 0.006f, 0.008f), Line(u, kLaneRight, 0.006f, 0.008f)) * dash;
    const float edges = std::max(Line(u, 0.02f, 0.008f, 0.01f), Line(u, 0.98f, 0.008f, 0.01f));
    const float seam = Line(Fract(v), 0.0f, 0.004f, 0.01f) * 0.08f;
    return Grey(0.55f + 0.45f * std::max(lanes, edges) - seam);
  });
}

std::shared_ptr<Texture> TrackChecker() {
  return Paint("Track Checker", 256, [](float u, float v) {
    const int cu = static_cast<int>(std::floor(u * 7.0f));
    const int cv = static_cast<int>(std::floor(v * 8.0f));
    const float cell = (cu + cv) % 2 == 0 ? 0.52f : 0.66f;
    const float grout = std::max(Line(Fract(u * 7.0f), 0.0f, 0.02f, 0.03f),
                                 Line(Fract(v * 8.0f), 0.0f, 0.02f, 0.03f));
    return Grey(Lerp(cell, 0.8f, grout * 0.6f));
  });
}

std::shared_ptr<Texture> TrackChevrons() {
  return Paint("Track Chevrons", 256, [](float u, float v) {
    const float x = std::abs(u - 0.5f);
    const float chevron = Line(Fract(v * 2.0f - x * 1.2f), 0.5f, 0.06f, 0.03f);
    const float band = x < 0.13f ? 1.0f : 0.0f;
    const float edges = std::max(Line(u, 0.02f, 0.008f, 0.01f), Line(u, 0.98f, 0.008f, 0.01f));
    return Grey(0.55f + 0.4f * std::max(chevron * band, edges));
  });
}

std::shared_ptr<Texture> TrackGrid() {
  return Paint("Track Grid", 256, [](float u, float v) {
    const float grid = std::max(Line(Fract(u * 7.0f), 0.5f, 0.015f, 0.02f),
                                Line(Fract(v * 8.0f), 0.5f, 0.015f, 0.02f));
    const float glow = std::exp(-std::pow((u - 0.5f) * 3.0f, 2.0f)) * 0.08f;
    return Grey(0.5f + glow + 0.4f * grid);
  });
}

std::shared_ptr<Texture> WallBands() {
  // Bands across the wall only: its top face samples a single column.
  return Paint("Wall Bands", 128, [](float u, float) {
    const float band = Line(Fract(u * 2.0f), 0.5f, 0.1f, 0.15f);
    return Grey(0.72f + 0.28f * band);
  });
}

std::shared_ptr<Texture> BallPearl() {
  return Paint("Ball Pearl", 256, [](float u, float v) {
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

}  // namespace rollway::textures
