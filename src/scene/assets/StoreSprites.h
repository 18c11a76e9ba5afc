#pragma once

#include "platform/Sprite.h"

namespace rollway {

// The store screen's surfaces, each drawn at the shape it is shown in so that its rounded
// corners stay round: white, for the images to tint.
struct StoreSprites {
  SpritePtr backdrop;  // a dusk gradient, stretched over the screen
  SpritePtr shelf;     // a category's row, 690 x 206
  SpritePtr card;      // an item, 150 x 150
  SpritePtr ring;      // the chosen item's outline, over its card
  SpritePtr pill;      // a price tag, 76 x 32
};

// Made on first use and shared.
const StoreSprites& GetStoreSprites();

}  // namespace rollway
