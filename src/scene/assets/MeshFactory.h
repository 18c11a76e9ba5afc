#pragma once

#include "platform/Mesh.h"

// Meshes made in code. Sizes are full extents, centred on the origin unless told otherwise.
namespace rollway::meshes {

MeshPtr Sphere(float radius, int segments);
// Texture coordinates in world units divided by `uvTile` on every face, so patterns keep their
// size on a box of any size.
MeshPtr Box(Vector3 size, Vector2 uvTile);
// A box with rounded edges and corners of radius `bevel`.
MeshPtr BevelledBlock(Vector3 size, float bevel);
// A box with its edges and corners cut flat at `chamfer`: 44 triangles, for things drawn by
// the hundred and seen small.
MeshPtr ChamferedBlock(Vector3 size, float chamfer);
// A five-pointed star facing -z (towards a camera behind it), `depth` thick.
MeshPtr Star(float outerRadius, float innerRadius, float depth);
// A long rounded bar along x.
MeshPtr Bar(float length, float thickness);
// A cut stone of `sides` facets around, filling a box of `size`.
MeshPtr Gem(Vector3 size, int sides);
// A drum lying along x, u around it and v along it.
MeshPtr Drum(float radius, float length, int segments);
// A copy whose texture coordinates fall in column `cell` of `cells`: meshes that share one
// material still each show their own part of its texture.
MeshPtr InAtlasCell(const MeshPtr& mesh, int cell, int cells);

}  // namespace rollway::meshes
