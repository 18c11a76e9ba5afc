/*
 * Renders the store's pictures in code. Tracks and walls are computed pixel by pixel through
 * textures::Paint from the skin's own texels, balls and obstacles go through the previews
 * renderer, and music badges are layered shape by shape on a SpriteCanvas. MakeStorePreviews walks
 * the lists of GameAssets in order, so a picture has the same index as its skin, and
 * GetStorePreviews keeps one finished set.
 */
#include "scene/assets/StorePreviews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/MathUtil.h"
#include "scene/assets/GameAssets.h"
#include "scene/assets/Palette.h"
#include "scene/assets/PreviewRenderer.h"
#include "scene/assets/RoundedSprite.h"
#include "scene/assets/SpriteCanvas.h"
#include "scene/assets/TextureFactory.h"

namespace rollway {
namespace {

constexpr int kSize = 160;

Color Tinted(Color tint, Color texel) {
  return {tint.r * texel.r, tint.g * texel.g, tint.b * texel.b, 1.0f};
}

// Coverage of a rounded square tile filling the picture, antialiased.
float Tile(float x, float y) {
  const float d = sdf::RoundedBox({x, y}, {0.0f, 0.0f}, {0.86f, 0.86f}, 0.24f);
  // The picture is 2 units wide, so d * kSize / 2 is the distance in pixels: on the edge coverage
  // is 0.5, and half a pixel outside (d = 0.00625) it is 0.
  return std::clamp(0.5f - d * static_cast<float>(kSize) * 0.5f, 0.0f, 1.0f);
}

// A stretch of track running away from the eye under a dusk sky, walls at its edges.
SpritePtr TrackPreview(const TexturePtr& skin, const GameAssets& assets) {
  const Color tint = assets.trackMaterial->color;
  const Color wallTint = assets.wallMaterial->color;
  return SpriteOf(textures::Paint(skin->name + " Preview", kSize, kSize, [&](float u, float v) {
    const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    constexpr float kHorizon = 0.38f, kEye = 0.5f, kFocal = 1.1f, kWidth = 7.0f;
    Color c = Lerp(palette::kDuskRose, palette::kDuskPurple, (y - kHorizon) / (1.0f - kHorizon));
    if (y < kHorizon) {
      const float z = kEye / (kHorizon - y) * 4.0f;         // distance along the track
      // At z = 3.85 this equals x, so the walls meet the picture's sides there; nearer rows show
      // only the middle of the track.
      const float across = x * z / kFocal / kWidth * 2.0f;  // -1..1 between the walls
      const float fog = std::clamp((z - 6.0f) / 30.0f, 0.0f, 1.0f);
      Color ground = palette::Rgb(30, 22, 60);
      if (std::abs(across) <= 1.0f) {
        ground = Tinted(tint, previews::Sample(skin.get(), across * 0.5f + 0.5f, z / 8.0f));
      } else if (std::abs(across) <= 1.12f) {
        // Each track is shown between walls of the first wall skin, so wallSkins must not be
        // empty.
        ground = Tinted(wallTint, previews::Sample(assets.wallSkins.front().get(), z / 8.0f, 0.5f));
      }
      c = Lerp(ground, palette::kDuskPurple, fog);
    }
    c.a = Tile(x, y);
    return c;
  }));
}

// A stretch of wall: two units of it across, its full height up.
SpritePtr WallPreview(const TexturePtr& skin, Color tint) {
  return SpriteOf(textures::Paint(skin->name + " Preview", kSize, kSize, [&](float u, float v) {
    const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    Color c = Tinted(tint, previews::Sample(skin.get(), u * 0.75f, v));
    // Lit from above, like the wall's top edge in the game.
    const float light = 0.8f + 0.25f * v;
    c = {c.r * light, c.g * light, c.b * light, Tile(x, y)};
    return c;
  }));
}

// The least of the distances joins the parts: two heads, two stems and a beam between the stems'
// tops, the right half 0.1 higher.
float Note(Vector2 p) {
  using sdf::Circle;
  using sdf::RoundedBox;
  return std::min({Circle(p, {-0.28f, -0.3f}, 0.17f), Circle(p, {0.26f, -0.2f}, 0.17f),
                   RoundedBox(p, {-0.15f, 0.08f}, {0.045f, 0.38f}, 0.02f),
                   RoundedBox(p, {0.39f, 0.18f}, {0.045f, 0.38f}, 0.02f),
                   sdf::Segment(p, {-0.15f, 0.43f}, {0.39f, 0.53f}, 0.08f)});
}

// A music badge: the tune's own colours behind a note.
SpritePtr AmbientPreview(const char* name, Color top, Color bottom) {
  SpriteCanvas canvas(kSize);
  auto tile = [](Vector2 p) { return sdf::RoundedBox(p, {0.0f, 0.0f}, {0.86f, 0.86f}, 0.24f); };
  canvas.Fill(tile, bottom);
  for (int band = 0; band < 6; ++band) {
    const float from = -0.86f + static_cast<float>(band) * 0.29f;
    Color c = Lerp(bottom, top, static_cast<float>(band + 1) / 6.0f);
    // The max cuts the tile to what lies above `from`, so a band covers the rest of the tile
    // upwards and the next one leaves a strip 0.29 high of it. The sixth starts at 0.59 and is
    // plain `top`.
    canvas.Fill([&](Vector2 p) { return std::max(tile(p), from - p.y); }, c);
  }
  canvas.Shadow(Note, palette::kShadow);
  canvas.Fill(Note, palette::kInk);
  return SpriteOf(canvas.ToTexture(name));
}

}  // namespace

// The materials' colours are read during this call and baked into the pixels, so a later change of
// tint shows only in a set made anew.
StorePreviews MakeStorePreviews() {
  const GameAssets& assets = GetGameAssets();
  StorePreviews made;
  for (const TexturePtr& skin : assets.trackSkins)
    made.tracks.push_back(TrackPreview(skin, assets));
  for (const MaterialPtr& skin : assets.ballSkins) {
    made.balls.push_back(SpriteOf(previews::Ball(*skin, kSize)));
  }
  for (const MeshPtr& mesh : assets.obstacleSkins) {
    // Drawn at the obstacles' own proportions.
    Mesh shaped = *mesh;
    // Only the copy is stretched: a point at (0.5, 0.5, 0.5) moves to (0.8, 0.6, 0.6).
    for (Vector3& p : shaped.positions) p = {p.x * 1.6f, p.y * 1.2f, p.z * 1.2f};
    made.obstacles.push_back(SpriteOf(previews::Object(shaped, *assets.obstacleMaterial, kSize)));
  }
  made.ambient = {AmbientPreview("Dawn", palette::kGold, palette::kCoral),
                  AmbientPreview("Drift", palette::kWallMint, palette::kDuskTeal),
                  AmbientPreview("Deep", palette::kDuskBlue, palette::Rgb(24, 20, 70))};
  for (const TexturePtr& skin : assets.wallSkins) {
    made.walls.push_back(WallPreview(skin, assets.wallMaterial->color));
  }
  return made;
}

const StorePreviews& GetStorePreviews() {
  static const StorePreviews previews = MakeStorePreviews();
  return previews;
}

}  // namespace rollway
