#include "platform/TextForm.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace rollway {

std::string ToText(float value) {
  if (value == 0.0f) return "0";  // negative zero reads as plain zero
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string ToShortText(std::int32_t value) {
  const std::int64_t wide = value;
  const std::int64_t size = wide < 0 ? -wide : wide;
  if (size < 1'000'000) return ToText(value);
  const bool billions = size >= 1'000'000'000;
  const std::int64_t tenths = size / (billions ? 100'000'000 : 100'000);
  return std::string(wide < 0 ? "-" : "") + std::to_string(tenths / 10) + "." +
         std::to_string(tenths % 10) + (billions ? "B" : "M");
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 if there is none.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string Escaped(std::string_view text, bool controls) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0 || (controls && (lead < 0x20 || lead == 0x7F))) {
      out += "\\x";
      out += kHex[lead >> 4];
      out += kHex[lead & 0xF];
      text.remove_prefix(1);
    } else {
      out += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return out;
}

}  // namespace

std::string EscapeInvalidUtf8(std::string_view text) { return Escaped(text, false); }

std::string Printable(std::string_view text) { return Escaped(text, true); }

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
