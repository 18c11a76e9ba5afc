#pragma once

#include <vector>

namespace rollway {

class GameObject;
class Scene;

// The UI objects (those with a RectTransform) that are live, in drawing order: roots in
// creation order, each followed by its children depth first. Later ones are drawn on top and
// take touches first.
std::vector<GameObject*> UiDrawOrder(const Scene& scene);

}  // namespace rollway
