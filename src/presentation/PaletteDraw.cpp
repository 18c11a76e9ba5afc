/*
 * Picks a random palette entry that differs from a given colour beyond the tolerance of
 * ApproximatelyEqual.
 */
#include "presentation/PaletteDraw.h"

#include <algorithm>

#include "platform/MathUtil.h"
#include "platform/Random.h"

namespace rollway {

void DrawDifferentColor(Random& random, const std::vector<Color>& palette, Color shown,
                        Color& drawn) {
  if (palette.empty()) return;
  const auto size = static_cast<std::int32_t>(palette.size());
  drawn = palette[static_cast<std::size_t>(random.Range(size))];
  // Checked first because it decides whether the loop can end: with red twice in the palette and
  // red shown it is false, and the first draw stands.
  const bool anyDiffers = std::ranges::any_of(
      palette, [shown](Color entry) { return !ApproximatelyEqual(entry, shown); });
  while (anyDiffers && ApproximatelyEqual(drawn, shown)) {
    drawn = palette[static_cast<std::size_t>(random.Range(size))];
  }
}

}  // namespace rollway
