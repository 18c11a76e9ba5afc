/*
 * Walks the scene's object trees from their roots and lists each UI object before its children.
 */
#include "platform/UiOrder.h"

#include "platform/RectTransform.h"
#include "platform/Scene.h"

namespace rollway {
namespace {

void Collect(GameObject& object, std::vector<GameObject*>& order) {
  // Leaving here drops the whole subtree, whereas an active object without a RectTransform is only
  // left out itself and its children are still visited.
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  if (object.GetComponent<RectTransform>() != nullptr) order.push_back(&object);
  for (GameObject* child : object.Children()) Collect(*child, order);
}

}  // namespace

std::vector<GameObject*> UiDrawOrder(const Scene& scene) {
  std::vector<GameObject*> order;
  for (const auto& object : scene.Objects()) {
    if (object->Parent() == nullptr && !object->IsTemplate()) Collect(*object, order);
  }
  return order;
}

}  // namespace rollway
