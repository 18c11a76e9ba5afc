#pragma once

#include <string>

namespace rollway {

class Collider;
class GameObject;

// What a contact or trigger report tells a component about the other side.
struct Contact {
  Collider* collider = nullptr;
  GameObject* object = nullptr;
  bool isTrigger = false;

  const std::string& Tag() const;
  const std::string& Name() const;
};

}  // namespace rollway
