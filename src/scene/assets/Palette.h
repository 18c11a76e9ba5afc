#pragma once

#include "platform/Color.h"

// One palette for the whole game: a dusk sky between purple and teal, a deep indigo track with
// teal lights, warm coral obstacles, gold stars, a pearl ball, white UI.
namespace rollway::palette {

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

// Sky, cycled by the background animation and matched by the fog.
inline constexpr Color kDuskPurple = Rgb(92, 70, 150);
inline constexpr Color kDuskTeal = Rgb(48, 128, 150);
inline constexpr Color kDuskRose = Rgb(150, 84, 132);
inline constexpr Color kDuskBlue = Rgb(60, 86, 160);

// Track surfaces (multiplied with light-grey patterns).
inline constexpr Color kTrackIndigo = Rgb(120, 104, 200);
inline constexpr Color kTrackViolet = Rgb(150, 100, 190);
inline constexpr Color kTrackOcean = Rgb(84, 120, 196);
inline constexpr Color kWallTeal = Rgb(64, 224, 208);
inline constexpr Color kWallMint = Rgb(120, 240, 190);
inline constexpr Color kWallSky = Rgb(110, 200, 255);

// Things on the course.
inline constexpr Color kCoral = Rgb(255, 111, 97);
inline constexpr Color kGold = Rgb(255, 201, 77);
inline constexpr Color kPearl = Rgb(250, 248, 255);
inline constexpr Color kParticle = Rgb(255, 255, 255);

// Light.
inline constexpr Color kSunlight = Rgb(255, 244, 230);
inline constexpr Color kAmbient = Rgb(105, 95, 140);

// UI.
inline constexpr Color kInk = Rgb(255, 255, 255);
inline constexpr Color kShadow{0.08f, 0.04f, 0.2f, 0.45f};

}  // namespace rollway::palette
