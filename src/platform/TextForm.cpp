#include "platform/TextForm.h"

#include <array>
#include <charconv>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace rollway {

std::string ToText(float value) {
  if (value == 0.0f) return "0";  // negative zero reads as plain zero
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string ToText(std::int32_t value) { return std::to_string(value); }

std::string ToText(bool value) { return value ? "true" : "false"; }

std::string ToText(Vector3 value) {
  return "(" + ToText(value.x) + ", " + ToText(value.y) + ", " + ToText(value.z) + ")";
}

std::string ToText(Color value) {
  return "RGBA(" + ToText(value.r) + ", " + ToText(value.g) + ", " + ToText(value.b) + ", " +
         ToText(value.a) + ")";
}

std::string ToText(const Component* component) {
  if (component == nullptr) return "null";
  return component->Object().Name() + " (" + std::string(component->ClassName()) + ")";
}

}  // namespace rollway
