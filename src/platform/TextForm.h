#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Color.h"
#include "platform/Vector3.h"

namespace rollway {

class Component;

// The one text form of values appended to log lines and labels. Floats use the shortest form
// that reads back exactly, so ten prints as "10" and a tenth as "0.1".
std::string ToText(float value);
std::string ToText(std::int32_t value);
// Up to six digits as they are, then one decimal of millions or billions, never rounded up:
// "999999", "1.2M", "2.1B".
std::string ToShortText(std::int32_t value);
std::string ToText(bool value);
std::string ToText(Vector3 value);  // "(1, 0.5, -2)"
std::string ToText(Color value);    // "RGBA(1, 0.5, 0, 1)"
// "Ball (PlayerManager)": the object's name and the component's class; "null" for none.
std::string ToText(const Component* component);

// The text with every byte that is not part of well-formed UTF-8 written as "\xHH", so that
// what reaches a JSON file or a terminal is valid and shows what the bytes were.
std::string EscapeInvalidUtf8(std::string_view text);
// As above, and control bytes as well: outside text quoted in a message, shown whole.
std::string Printable(std::string_view text);

}  // namespace rollway
