#pragma once

#include <vector>

#include "platform/Color.h"

namespace rollway {

class Random;

// Draws palette entries uniformly until one differs from `shown`. When no entry differs (a
// palette of fewer than two distinct colours) the first draw is kept instead of looping without
// end; an empty palette leaves `drawn` as it was.
void DrawDifferentColor(Random& random, const std::vector<Color>& palette, Color shown,
                        Color& drawn);

}  // namespace rollway
