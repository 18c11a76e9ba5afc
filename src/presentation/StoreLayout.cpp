/*
 * Sizes the store panel for one and for two columns, keeps the count that allows the larger scale,
 * and then places each row from the panel's top centre.
 */
#include "presentation/StoreLayout.h"

#include <algorithm>

#include "platform/RectTransform.h"
#include "platform/Screen.h"
#include "platform/Services.h"

namespace rollway {

Vector2 StoreLayout::PanelSize(int columns) const {
  const int count = static_cast<int>(rows.size());
  // Rounds up so that a partly filled line counts: 5 rows in 2 columns give (5 + 1) / 2 = 3.
  const int lines = (count + columns - 1) / columns;
  const auto across = static_cast<float>(columns);
  // Each line brings a gap, but only the spaces between lines need one, so the last is taken off
  // again.
  return {rowSize.x * across + gap * (across - 1.0f) + margin * 2.0f,
          header + (rowSize.y + gap) * static_cast<float>(lines) - gap + margin};
}

void StoreLayout::OnFrame() {
  const Screen& screen = Services::Require(Host().screen);
  const Vector2 room{screen.SafeWidth() / screen.UiScale(),
                     std::max(0.0f, screen.SafeHeight() / screen.UiScale() - footer)};
  auto fit = [&](int columns) {
    const Vector2 size = PanelSize(columns);
    // The tighter direction sets the scale, so the panel fits both ways.
    return std::min(room.x / size.x, room.y / size.y);
  };
  // A tie goes to one column.
  const int columns = fit(2) > fit(1) ? 2 : 1;
  panel->size = PanelSize(columns);
  panel->scale = fit(columns);
  panel->offset = {0.0f, footer * 0.5f / panel->scale};  // centred in the room above the footer

  const int count = static_cast<int>(rows.size());
  for (int i = 0; i < count; ++i) {
    const int line = i / columns;
    const bool alone = columns == 2 && i == count - 1 && count % 2 == 1;
    const float side = columns == 1 || alone ? 0.0f : (i % 2 == 0 ? -0.5f : 0.5f);
    // With the default sizes two columns sit at x = -350 and 350, and the second line at y = -(160
    // + 103 + 216) = -479.
    rows[static_cast<std::size_t>(i)]->offset = {
        side * (rowSize.x + gap),
        -(header + rowSize.y * 0.5f + (rowSize.y + gap) * static_cast<float>(line))};
  }
}

}  // namespace rollway
