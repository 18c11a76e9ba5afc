#pragma once

#include <memory>

#include "platform/Color.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Texture.h"

// Small pictures of the game's own meshes and materials for the store, drawn in code on the
// CPU: lit, antialiased, on a transparent background with a soft shadow below.
namespace rollway::previews {

// The texture's colour at (u, v), v up, wrapping and bilinear; white without a texture.
Color Sample(const Texture* texture, float u, float v);

// A sphere showing the material as the ball's mesh maps it.
std::shared_ptr<Texture> Ball(const Material& material, int size);
// The mesh seen from above and to one side.
std::shared_ptr<Texture> Object(const Mesh& mesh, const Material& material, int size);

}  // namespace rollway::previews
