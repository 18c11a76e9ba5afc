/*
 * Draws each icon from signed distances, negative inside, on a square canvas spanning -1..1 with y
 * up. A glyph of several parts joins them with std::min; the makers then paint shadow, backing and
 * glyph from back to front into a texture. Disc icons and rimmed symbols also get a flat form
 * without the shadow, while badges have just the shadowed one. GameIcons does all this on its
 * first call and later returns the same set.
 */
#include "scene/assets/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "scene/assets/Palette.h"
#include "scene/assets/SpriteCanvas.h"

namespace rollway {
namespace {

using sdf::Arc;
using sdf::Circle;
using sdf::Polygon;
using sdf::RoundedBox;
using sdf::Segment;

// Covers number their pixels row by row, so a cover fits only a canvas of its own size: all of
// them here use this constant.
constexpr int kSize = 192;
constexpr Color kIndigo{0.27f, 0.22f, 0.5f, 1.0f};

SpritePtr ToSprite(const SpriteCanvas& canvas, const char* name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = canvas.ToTexture(name);
  return sprite;
}

// Sitting 0.04 above the middle leaves room for the shadow: the disc ends at y = -0.80, and its
// shadow, dropped 0.05 and spreading 0.018 past the edge, at about -0.87.
float Disc(Vector2 p) { return Circle(p, {0.0f, 0.04f}, 0.84f); }

// The disc under every disc icon and badge and its shadow, the same on each.
struct DiscCovers {
  Coverage shadow{kSize, SoftShadow(kSize, Disc)};
  Coverage disc{kSize, Disc};
};

// The icon painted over a shadow, and without it as its flat form.
template <class Paint>
SpritePtr WithFlatForm(const char* name, const Paint& paint, const Coverage& shadow) {
  SpriteCanvas flat(kSize);
  // Called once per canvas, so paint must draw the same thing each time and leave the shadow to
  // this function.
  paint(flat);
  SpriteCanvas shaded(kSize);
  shaded.Fill(shadow, palette::kShadow);
  paint(shaded);
  auto sprite = std::make_shared<Sprite>(*ToSprite(shaded, name));
  sprite->flat = ToSprite(flat, (std::string(name) + " flat").c_str());
  return sprite;
}

// A white disc with a shadow and a coloured glyph on it.
template <class Shape>
SpritePtr DiscIcon(const char* name, const Shape& glyph, Color ink, const DiscCovers& disc) {
  // Sampling 0.04 lower moves the glyph up by 0.04, onto the disc's centre. It is worked out once,
  // as paint fills it on both canvases.
  const Coverage mark(kSize, [&](Vector2 p) { return glyph({p.x, p.y - 0.04f}); });
  const auto paint = [&](SpriteCanvas& canvas) {
    canvas.Fill(disc.disc, palette::kInk);
    canvas.Fill(mark, ink);
  };
  return WithFlatForm(name, paint, disc.shadow);
}

// A symbol with a white rim and a shadow, no disc.
template <class Shape>
SpritePtr RimmedIcon(const char* name, const Shape& shape, Color ink) {
  // Taking 0.07 off the distance grows the shape by that much all round; the body painted over it
  // leaves this band showing as the rim.
  const Coverage rim(kSize, [&](Vector2 p) { return shape(p) - 0.07f; });
  const Coverage body(kSize, shape);
  const auto paint = [&](SpriteCanvas& canvas) {
    canvas.Fill(rim, palette::kInk);
    canvas.Fill(body, ink);
  };
  return WithFlatForm(name, paint, Coverage(kSize, SoftShadow(kSize, shape)));
}

float Speaker(Vector2 p) {
  static constexpr std::array<Vector2, 4> kCone{
      {{-0.32f, 0.14f}, {-0.05f, 0.36f}, {-0.05f, -0.36f}, {-0.32f, -0.14f}}};
  return std::min(RoundedBox(p, {-0.3f, 0.0f}, {0.1f, 0.14f}, 0.03f), Polygon(p, kCone));
}

float SoundOn(Vector2 p) {
  return std::min({Speaker(p), Arc(p, {-0.08f, 0.0f}, 0.24f, 0.045f, 0.0f, 50.0f),
                   Arc(p, {-0.08f, 0.0f}, 0.42f, 0.045f, 0.0f, 50.0f)});
}

float SoundOff(Vector2 p) {
  return std::min({Speaker(p), Segment(p, {0.08f, 0.15f}, {0.38f, -0.15f}, 0.05f),
                   Segment(p, {0.08f, -0.15f}, {0.38f, 0.15f}, 0.05f)});
}

float Play(Vector2 p) {
  static constexpr std::array<Vector2, 3> kTriangle{
      {{-0.2f, 0.36f}, {0.38f, 0.0f}, {-0.2f, -0.36f}}};
  const float triangle = Polygon(p, kTriangle);
  return triangle - 0.05f;  // rounded corners
}

float Pause(Vector2 p) {
  return std::min(RoundedBox(p, {-0.15f, 0.0f}, {0.08f, 0.32f}, 0.05f),
                  RoundedBox(p, {0.15f, 0.0f}, {0.08f, 0.32f}, 0.05f));
}

float Restart(Vector2 p) {
  const float ring = Arc(p, {0.0f, 0.0f}, 0.32f, 0.065f, -60.0f, 140.0f);
  static constexpr std::array<Vector2, 3> kHead{{{0.1f, 0.42f}, {0.34f, 0.29f}, {0.12f, 0.12f}}};
  const float head = Polygon(p, kHead) - 0.02f;
  return std::min(ring, head);
}

float Share(Vector2 p) {
  // The links end at the circles' centres, so moving one point moves its circle and links
  // together.
  const Vector2 a{0.22f, 0.26f}, b{-0.24f, 0.0f}, c{0.22f, -0.26f};
  return std::min({Circle(p, a, 0.12f), Circle(p, b, 0.12f), Circle(p, c, 0.12f),
                   Segment(p, a, b, 0.04f), Segment(p, b, c, 0.04f)});
}

float Leaderboard(Vector2 p) {
  // Centre and half height go together: -0.12 - 0.2, -0.02 - 0.3 and -0.17 - 0.15 all give -0.32,
  // which stands the bars on one line.
  return std::min({RoundedBox(p, {-0.25f, -0.12f}, {0.1f, 0.2f}, 0.04f),
                   RoundedBox(p, {0.0f, -0.02f}, {0.1f, 0.3f}, 0.04f),
                   RoundedBox(p, {0.25f, -0.17f}, {0.1f, 0.15f}, 0.04f)});
}

float Store(Vector2 p) {
  const float bag = RoundedBox(p, {0.0f, -0.1f}, {0.3f, 0.24f}, 0.07f);
  const float handle = Arc(p, {0.0f, 0.14f}, 0.15f, 0.045f, 90.0f, 90.0f);
  return std::min(bag, handle);
}

float Close(Vector2 p) {
  return std::min(Segment(p, {-0.24f, -0.24f}, {0.24f, 0.24f}, 0.07f),
                  Segment(p, {-0.24f, 0.24f}, {0.24f, -0.24f}, 0.07f));
}

float Padlock(Vector2 p) {
  const float body = RoundedBox(p, {0.0f, -0.14f}, {0.3f, 0.24f}, 0.07f);
  const float shackle = Arc(p, {0.0f, 0.1f}, 0.19f, 0.06f, 90.0f, 90.0f);
  const float legs = std::min(RoundedBox(p, {-0.19f, 0.06f}, {0.06f, 0.06f}, 0.0f),
                              RoundedBox(p, {0.19f, 0.06f}, {0.06f, 0.06f}, 0.0f));
  const float keyhole = std::min(Circle(p, {0.0f, -0.08f}, 0.07f),
                                 RoundedBox(p, {0.0f, -0.2f}, {0.03f, 0.08f}, 0.02f));
  // std::max with the negated keyhole cuts it out of the joined parts, so the badge's fill colour
  // shows through the hole.
  return std::max(std::min({body, shackle, legs}), -keyhole);
}

float Tick(Vector2 p) {
  return std::min(Segment(p, {-0.3f, 0.02f}, {-0.08f, -0.22f}, 0.08f),
                  Segment(p, {-0.08f, -0.22f}, {0.32f, 0.26f}, 0.08f));
}

// A coloured disc with a white rim and a white glyph: small badges on store items.
template <class Shape>
SpritePtr Badge(const char* name, const Shape& glyph, Color fill, const DiscCovers& disc) {
  SpriteCanvas canvas(kSize);
  canvas.Fill(disc.shadow, palette::kShadow);
  canvas.Fill(disc.disc, palette::kInk);
  // Adding 0.1 shrinks the disc's radius from 0.84 to 0.74, which leaves a rim 0.1 wide.
  canvas.Fill([](Vector2 p) { return Disc(p) + 0.1f; }, fill);
  canvas.Fill([&](Vector2 p) { return glyph({p.x, p.y - 0.04f}); }, palette::kInk);
  return ToSprite(canvas, name);
}

float Heart(Vector2 p) { return sdf::Heart(p, {0.0f, -0.05f}, 1.2f); }

float Star(Vector2 p) {
  // Static, so the corners are not rebuilt for each point sampled. The tips reach 0.78 + 0.04 =
  // 0.82, or 0.89 with the rim, still inside the canvas.
  static const std::vector<Vector2> corners = sdf::StarCorners({0.0f, 0.0f}, 0.78f, 0.34f);
  return Polygon(p, corners) - 0.04f;
}

}  // namespace

const Icons& GameIcons() {
  static const Icons icons = [] {
    // Shared by the disc icons and badges below, and freed once they are painted.
    const DiscCovers disc;
    Icons made;
    made.play = DiscIcon("play", Play, palette::kCoral, disc);
    made.pause = DiscIcon("pause", Pause, kIndigo, disc);
    made.soundOn = DiscIcon("sound on", SoundOn, palette::kDuskTeal, disc);
    made.soundOff = DiscIcon("sound off", SoundOff, palette::kCoral, disc);
    made.restart = DiscIcon("restart", Restart, kIndigo, disc);
    made.share = DiscIcon("share", Share, palette::kDuskTeal, disc);
    made.leaderboard = DiscIcon("leaderboard", Leaderboard, palette::kGold, disc);
    made.store = DiscIcon("store", Store, palette::kCoral, disc);
    made.close = DiscIcon("close", Close, kIndigo, disc);
    made.lock = Badge("lock", Padlock, kIndigo, disc);
    made.check = Badge("check", Tick, palette::kDuskTeal, disc);
    made.life = RimmedIcon("life", Heart, palette::kCoral);
    made.star = RimmedIcon("star", Star, palette::kGold);
    return made;
  }();
  return icons;
}

}  // namespace rollway
