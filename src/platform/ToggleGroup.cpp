/*
 * Switches a group's other toggles off by searching the whole scene, as the group keeps no list of
 * its members.
 */
#include "platform/ToggleGroup.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Toggle.h"

namespace rollway {

void ToggleGroup::NotifyOn(Toggle& toggle) {
  for (Toggle* other : SceneGraph().FindComponents<Toggle>()) {
    if (other != &toggle && other->group == this && !other->Object().IsTemplate()) {
      other->SetIsOn(false);
    }
  }
}

}  // namespace rollway
