/*
 * Bakes the printable ASCII glyphs of a TrueType font into one texture per whole pixel size and
 * turns text into textured quads. LayOut and TextureFor go through BakedFor, which takes a
 * finished bake from baked_, waits for one under way in baking_, or bakes on the spot. BakeAhead
 * fills baking_ with futures that its threads fulfil. Those threads touch neither map, so the maps
 * have no lock and must be used from one thread at a time.
 */
#include "host/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include <stb_truetype.h>

namespace rollway {
namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 95;  // printable ASCII
constexpr int kMaxPixelSize = 256;
// At a size of s pixels the glyphs take about 70 s squared of atlas: one of half that is never
// tried, since a failed bake costs about as much as one that fits.
constexpr float kTooSmallAreaPerSquaredSize = 36.0f;

// A build without threads (the browser's) bakes ahead lazily: at first use, as it would anyway.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kBakesAhead = false;
#else
constexpr bool kBakesAhead = true;
#endif

// Nearby sizes share a bake: 17.4 gives 17, 0 gives 1 and 300 gives 256. LayOut does not scale
// afterwards, so 256 is also the largest size laid out.
int BakedSize(float pixelSize) {
  return std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
}

}  // namespace

struct FontAtlas::Baked {
  std::shared_ptr<Texture> texture;
  stbtt_bakedchar chars[kCharCount];
  float ascent = 0.0f;
  float descent = 0.0f;
  float lineHeight = 0.0f;
};

FontAtlas::FontAtlas(std::span<const unsigned char> trueType) : trueType_(trueType) {}

// Defined here because the maps need Baked complete. launching_ is the last member and goes first,
// and destroying its std::async future waits for the bakers, which still read the font bytes.
FontAtlas::~FontAtlas() = default;

FontAtlas::Baked FontAtlas::Bake(std::span<const unsigned char> trueType, int pixelSize) {
  Baked baked;
  int width = 256;
  int height = 256;
  // At 64 pixels this is 36 * 4096 = 147456: 256 x 256 and 512 x 256 are passed over and baking
  // starts at 512 x 512.
  const float tooSmall = kTooSmallAreaPerSquaredSize * static_cast<float>(pixelSize * pixelSize);
  while (static_cast<float>(width) * static_cast<float>(height) <= tooSmall) {
    (width <= height ? width : height) *= 2;
  }
  std::vector<unsigned char> coverage;
  while (true) {
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    const int rows =
        stbtt_BakeFontBitmap(trueType.data(), 0, static_cast<float>(pixelSize), coverage.data(),
                             width, height, kFirstChar, kCharCount, baked.chars);
    // stb returns the first unused row when all the glyphs fit, and zero or less when they do not.
    // The shorter side then doubles, width first, until a failure at 4096 x 4096 throws.
    if (rows > 0) break;
    if (height >= 4096) throw std::runtime_error("font atlas too large");
    (width <= height ? width : height) *= 2;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = "Font " + std::to_string(pixelSize);
  texture->width = width;
  texture->height = height;
  texture->repeat = false;
  texture->rgba.resize(coverage.size() * 4);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    texture->rgba[i * 4 + 0] = 255;
    texture->rgba[i * 4 + 1] = 255;
    texture->rgba[i * 4 + 2] = 255;
    texture->rgba[i * 4 + 3] = coverage[i];
  }
  baked.texture = std::move(texture);

  stbtt_fontinfo info;
  stbtt_InitFont(&info, trueType.data(), 0);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // stb bakes the glyphs at this same scale, so the metrics match them: ascent - descent comes to
  // pixelSize, descent being negative below the baseline.
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  baked.ascent = static_cast<float>(ascent) * scale;
  baked.descent = static_cast<float>(descent) * scale;
  baked.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
  return baked;
}

void FontAtlas::BakeAhead(const std::vector<float>& pixelSizes) {
  if (!kBakesAhead) return;
  struct Due {
    int size;
    std::promise<Baked> baked;
  };
  // Several sizes can round to one: 15.8 and 16.2 need a single bake.
  std::set<int> sizes;
  for (float pixelSize : pixelSizes) sizes.insert(BakedSize(pixelSize));
  std::vector<Due> due;
  for (int size : sizes) {
    if (baked_.contains(size) || baking_.contains(size)) continue;
    Due& next = due.emplace_back(Due{size, {}});
    baking_.emplace(size, next.baked.get_future());
  }
  // With nothing due, launching_ must stay as it is: assigning it drops the former std::async
  // future, which blocks until the former bakers are done.
  if (due.empty()) return;
  // The bakers are started by a thread of their own: each start costs its starter about 0.2 ms,
  // 3 ms for the sizes of the menu's first frame.
  launching_ =
      std::async(std::launch::async, [trueType = trueType_, due = std::move(due)]() mutable {
        std::vector<std::future<void>> bakers;  // waited for as this thread ends
        for (Due& one : due) {
          // Each baker refers to its element of due, which the closure owns; bakers is destroyed
          // before the closure, so the elements outlive the threads.
          bakers.push_back(std::async(std::launch::async, [trueType, &one] {
            try {
              one.baked.set_value(Bake(trueType, one.size));
            } catch (...) {
              one.baked.set_exception(std::current_exception());
            }
          }));
        }
      });
}

const FontAtlas::Baked& FontAtlas::BakedFor(int pixelSize) {
  if (auto found = baked_.find(pixelSize); found != baked_.end()) return found->second;
  // Baked ahead: waits for that size alone, the others bake on.
  if (auto baking = baking_.find(pixelSize); baking != baking_.end()) {
    // get moves the result out and leaves the future spent, so the size passes from baking_ to
    // baked_. References into a std::map stay valid as other sizes are added.
    Baked& baked = baked_.emplace(pixelSize, baking->second.get()).first->second;
    baking_.erase(baking);
    return baked;
  }
  return baked_.emplace(pixelSize, Bake(trueType_, pixelSize)).first->second;
}

TexturePtr FontAtlas::TextureFor(float pixelSize) { return BakedFor(BakedSize(pixelSize)).texture; }

FontAtlas::Layout FontAtlas::LayOut(const std::string& text, float pixelSize,
                                    const ScreenRect& rect, TextAlignment alignment) {
  const Baked& baked = BakedFor(BakedSize(pixelSize));
  Layout layout{baked.texture, {}};

  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  const float blockHeight =
      static_cast<float>(lines.size() - 1) * baked.lineHeight + (baked.ascent - baked.descent);
  // The first line's baseline, rounded to a whole pixel. With ascent 24, descent -8 and the centre
  // at y 100, one line gives 100 + 16 - 24 = 92 and spans 84 to 116.
  float baseline = std::round(rect.Center().y + blockHeight * 0.5f - baked.ascent);

  for (const std::string& line : lines) {
    auto glyphIndex = [](char c) {
      // Works on bytes: 'A' gives 65 - 32 = 33, and a character outside ASCII becomes one '?' for
      // each of its UTF-8 bytes.
      const int code = static_cast<unsigned char>(c);
      return code >= kFirstChar && code < kFirstChar + kCharCount ? code - kFirstChar
                                                                  : '?' - kFirstChar;
    };
    float lineWidth = 0.0f;
    for (char c : line) lineWidth += baked.chars[glyphIndex(c)].xadvance;
    float x = rect.min.x;
    if (alignment == TextAlignment::Center) x = rect.Center().x - lineWidth * 0.5f;
    if (alignment == TextAlignment::Right) x = rect.max.x - lineWidth;
    x = std::round(x);
    float y = 0.0f;
    for (char c : line) {
      stbtt_aligned_quad q;
      stbtt_GetBakedQuad(baked.chars, baked.texture->width, baked.texture->height, glyphIndex(c),
                         &x, &y, &q, 1);
      // A space has no pixels to draw, but x has already moved past it.
      if (q.x1 <= q.x0) continue;
      // stb lays out with y down from the baseline; the screen has y up.
      layout.quads.push_back({{q.x0, baseline - q.y1},
                              {q.x1, baseline - q.y0},
                              {q.s0, 1.0f - q.t1},
                              {q.s1, 1.0f - q.t0}});
    }
    baseline -= baked.lineHeight;
  }
  return layout;
}

}  // namespace rollway
