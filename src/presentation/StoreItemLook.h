#pragma once

#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace rollway {

class GameObject;
class Image;

// Makes a store item show the state of the Toggle on its own object: the chosen item is marked,
// an item that cannot be chosen yet is greyed with its lock shown, and a touch on it says why.
class StoreItemLook : public Component {
 public:
  Image* card = nullptr;       // the item's backing
  Image* preview = nullptr;    // the picture of what it gives
  GameObject* mark = nullptr;  // shown while chosen
  GameObject* lock = nullptr;  // shown while not interactable
  Color cardColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color chosenCardColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color lockedTint{0.6f, 0.58f, 0.7f, 0.85f};
  std::string lockedNotice;  // posted when a locked item is touched

  // Component
  void OnFrame() override;
  void OnPointerDown() override;
};

}  // namespace rollway
