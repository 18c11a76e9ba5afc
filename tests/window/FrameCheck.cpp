// Checks a screenshot of a run in play: not blank, and the track, the ball and the score where
// the camera puts them. Prints what it found; exit status 1 when something is missing.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include <stb_image.h>

namespace {

struct Pixel {
  int r, g, b;
};

struct Region {
  const char* what;
  int x0, y0, x1, y1;  // pixels, y down from the top
  std::function<bool(Pixel)> matches;
  double minFraction;
};

bool IsWhite(Pixel p) { return std::min({p.r, p.g, p.b}) > 225; }
// The track: an indigo to ocean blue, whatever its colour animation shows.
bool IsTrack(Pixel p) { return p.b > p.g + 20 && p.b > 90 && !IsWhite(p); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rollway_frame_check SCREENSHOT.png\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(argv[1], &width, &height, &channels, 3);
  if (data == nullptr) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  auto at = [&](int x, int y) {
    const unsigned char* p = data + (static_cast<long>(y) * width + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  bool ok = width == 720 && height == 1280;
  std::printf("size %dx%d\n", width, height);

  std::set<int> colours;
  for (int y = 0; y < height; y += 7) {
    for (int x = 0; x < width; x += 7) {
      const Pixel p = at(x, y);
      colours.insert((p.r / 8) << 10 | (p.g / 8) << 5 | (p.b / 8));
    }
  }
  std::printf("distinct colours %zu\n", colours.size());
  ok = ok && colours.size() >= 40;

  const Region regions[] = {
      // Below the ball, the track fills the middle of the screen.
      {"track", 160, 1020, 560, 1270, IsTrack, 0.6},
      // The pearl ball rolls in the lower half, wherever steering has put it; the view is wide
      // enough for both walls, so the ball is about 80 pixels across.
      {"ball", 0, 640, 720, 1180, IsWhite, 0.002},
      // The score, in white, at the top centre.
      {"score", 200, 20, 520, 180, IsWhite, 0.03},
  };
  for (const Region& region : regions) {
    if (!ok) break;
    long matching = 0, total = 0;
    for (int y = region.y0; y < region.y1; ++y) {
      for (int x = region.x0; x < region.x1; ++x) {
        matching += region.matches(at(x, y)) ? 1 : 0;
        ++total;
      }
    }
    const double fraction = static_cast<double>(matching) / static_cast<double>(total);
    std::printf("%s: %.3f of its region (at least %.3f)\n", region.what, fraction,
                region.minFraction);
    ok = fraction >= region.minFraction;
  }
  stbi_image_free(data);
  return ok ? 0 : 1;
}
