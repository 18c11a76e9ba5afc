/*
 * Checks sprite drawing on two levels: single colour channels turned into bytes, and whole shapes
 * painted on a canvas. Each result is compared with a second way of getting it, exactly and with
 * no tolerance, so a change that rounds even one tested value differently fails.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "scene/assets/ChannelByte.h"
#include "scene/assets/SpriteCanvas.h"

namespace rollway {
namespace {

// The sprites' and textures' bytes must stay those of std::lround, which they were made with.
TEST(SpriteCanvasTest, ChannelBytesRoundAsLroundDoes) {
  // Times 255 this is about 0.5, the edge between byte 0 and byte 1, where lround takes an exact
  // half upwards. The floats just below and above it show whether ChannelByte puts the edge in the
  // same place.
  const float halfStep = 0.5f / 255.0f;
  const float cases[] = {0.0f,
                         -0.0f,
                         -0.3f,
                         1.0f,
                         1.7f,
                         halfStep,
                         std::nextafter(halfStep, 0.0f),
                         std::nextafter(halfStep, 1.0f),
                         127.5f / 255.0f,
                         std::nextafter(127.5f / 255.0f, 0.0f),
                         254.5f / 255.0f,
                         std::nextafter(1.0f, 0.0f),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (const float channel : cases) {
    const auto expected =
        static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    EXPECT_EQ(ChannelByte(channel), expected) << channel;
  }
  for (int step = 0; step <= 4096; ++step) {
    const float channel = static_cast<float>(step) / 4096.0f;
    ASSERT_EQ(ChannelByte(channel), std::lround(channel * 255.0f)) << channel;
  }
}

// A cover worked out once paints the same pixels as the shape itself, over whatever is there.
TEST(SpriteCanvasTest, ASharedCoverPaintsAsItsShapeDoes) {
  const auto ring = [](Vector2 p) { return std::abs(sdf::Circle(p, {0.1f, -0.2f}, 0.5f)) - 0.1f; };
  const auto bar = [](Vector2 p) { return sdf::RoundedBox(p, {0.0f, 0.0f}, {0.7f, 0.15f}, 0.05f); };
  constexpr int kSize = 40;
  const Color under{0.2f, 0.6f, 0.9f, 0.5f};
  const Color over{0.9f, 0.3f, 0.1f, 0.8f};
  SpriteCanvas direct(kSize);
  direct.Shadow(bar, under);
  direct.Fill(bar, under);
  direct.Fill(ring, over);
  SpriteCanvas covered(kSize);
  // A SoftShadow cover stands in for the Shadow call. Both canvases need the same painting order,
  // because translucent colours blend with what is already there.
  covered.Fill(Coverage(kSize, SoftShadow(kSize, bar)), under);
  covered.Fill(Coverage(kSize, bar), under);
  covered.Fill(Coverage(kSize, ring), over);
  const auto expected = direct.ToTexture("direct");
  const auto painted = covered.ToTexture("covered");
  EXPECT_EQ(painted->rgba, expected->rgba);
  // Some pixels are part covered, some whole, some untouched.
  int edges = 0;
  // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
  for (std::size_t i = 3; i < expected->rgba.size(); i += 4) {
    edges += expected->rgba[i] > 0 && expected->rgba[i] < 255 ? 1 : 0;
  }
  // Two blank canvases would be equal too, so this makes sure that something was drawn, and the
  // next check that the first pixel stayed clear.
  EXPECT_GT(edges, kSize);
  EXPECT_EQ(expected->rgba[3], 0);
}

}  // namespace
}  // namespace rollway
