#pragma once

namespace rollway {

class GameObject;
class PlayerManager;
class Scene;
class StarManager;
class UIManager;

// Fills the store screen (an inactive object of the game screen) with its five rows of items,
// and puts the StoreManager behind it on an object of its own that is always active, so that
// the chosen items are restored, and their skins applied, on the scene's first frame.
void BuildStoreScreen(Scene& scene, GameObject& screen, UIManager& ui, StarManager& stars,
                      PlayerManager& ball);

}  // namespace rollway
