#pragma once

#include <memory>

#include "platform/Texture.h"

// Textures made in code. Surfaces are light greys that the material's colour tints, so a
// colour animation restyles them; the ball's is coloured.
namespace rollway::textures {

// Track patterns: one tile is the track's width across (u 0..1) and 8 units along it.
std::shared_ptr<Texture> TrackLanes();
std::shared_ptr<Texture> TrackChecker();
std::shared_ptr<Texture> TrackChevrons();
std::shared_ptr<Texture> TrackGrid();
// Soft diagonal light bands for the walls, made to scroll.
std::shared_ptr<Texture> WallBands();
// A pearl ball with a teal band and coral dots, so its rolling shows.
std::shared_ptr<Texture> BallPearl();

}  // namespace rollway::textures
