#pragma once

#include <algorithm>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace rollway {

// The scene's components of one class, kept as they join and leave the scene: the same list,
// in the same order, as a search of the scene for them, without the search.
template <class T>
class ComponentRoster {
 public:
  void Joined(Component& component) {
    if (T* match = ComponentCast<T>(&component)) members_.push_back(match);
  }
  void Leaving(Component& component) {
    if (T* match = ComponentCast<T>(&component)) std::erase(members_, match);
  }

  // Those not marked for destruction, as a search would give them.
  template <class Visit>
  void ForEachLive(Visit visit) const {
    for (T* member : members_) {
      if (!member->Object().IsDestroyed()) visit(*member);
    }
  }
  T* FirstLive() const {
    const auto live = std::ranges::find_if(
        members_, [](const T* member) { return !member->Object().IsDestroyed(); });
    return live == members_.end() ? nullptr : *live;
  }

 private:
  std::vector<T*> members_;
};

}  // namespace rollway
