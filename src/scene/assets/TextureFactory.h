#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Texture.h"
#include "scene/assets/ChannelByte.h"

// Textures made in code. Surfaces are light greys that the material's colour tints, so a
// colour animation restyles them; the ball's is coloured.
namespace rollway::textures {

// Fills a texture by evaluating `shader`, a Color(float u, float v), at every texel centre, u
// right and v up, both 0..1. It has no mip levels: UI sprites are drawn about their own size.
// The world's textures below come with theirs.
template <class Shader>
std::shared_ptr<Texture> Paint(std::string name, int width, int height, const Shader& shader) {
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::uint8_t* out = texture->rgba.data();
  for (int row = 0; row < height; ++row) {
    const float v = 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
    for (int column = 0; column < width; ++column) {
      const float u = (static_cast<float>(column) + 0.5f) / static_cast<float>(width);
      const Color c = shader(u, v);
      *out++ = ChannelByte(c.r);
      *out++ = ChannelByte(c.g);
      *out++ = ChannelByte(c.b);
      *out++ = ChannelByte(c.a);
    }
  }
  return texture;
}

// Track patterns: one tile is the track's width across (u 0..1) and 8 units along it.
std::shared_ptr<Texture> TrackLanes();
std::shared_ptr<Texture> TrackChecker();
std::shared_ptr<Texture> TrackChevrons();
std::shared_ptr<Texture> TrackGrid();
// Soft diagonal light bands for the walls, made to scroll.
std::shared_ptr<Texture> WallBands();
// Brick courses and bold hazard stripes, for the other wall looks.
std::shared_ptr<Texture> WallBricks();
std::shared_ptr<Texture> WallHazard();
// Ball skins: a pearl ball with a teal band and coral dots, so its rolling shows; a beach ball
// of six panels; dark rock with glowing cracks; a violet swirl with stars.
std::shared_ptr<Texture> BallPearl();
std::shared_ptr<Texture> BallBeach();
std::shared_ptr<Texture> BallLava();
std::shared_ptr<Texture> BallGalaxy();
// The obstacle skins' colours in three columns, one per skin: coral, crystal, gold drum.
std::shared_ptr<Texture> ObstacleAtlas();

}  // namespace rollway::textures
