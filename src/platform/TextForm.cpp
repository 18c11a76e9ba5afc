#include "platform/TextForm.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace rollway {

namespace {

// Room for the longest float, as in "-1.17549435e-38", and more.
constexpr std::size_t kFloatRoom = 32;

// A float written at `at`, as ToText has it; returns the end of what was written.
char* Write(char* at, float value) {
  if (value == 0.0f) {  // negative zero reads as plain zero
    *at = '0';
    return at + 1;
  }
  return std::to_chars(at, at + kFloatRoom, value).ptr;
}

char* Write(char* at, std::string_view text) { return std::copy(text.begin(), text.end(), at); }

// Floats in a row between an opening and a closing text, built in place: a log line that
// names a vector every frame makes one string, not one for each part.
template <std::size_t N>
std::string Listed(std::string_view open, const std::array<float, N>& values) {
  std::array<char, 8 + N*(kFloatRoom + 2)> buffer{};
  char* at = Write(buffer.data(), open);
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) at = Write(at, ", ");
    at = Write(at, values[i]);
  }
  at = Write(at, ")");
  return std::string(buffer.data(), at);
}

}  // namespace

std::string ToText(float value) {
  std::array<char, kFloatRoom> buffer{};
  return std::string(buffer.data(), Write(buffer.data(), value));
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

std::string ToText(Vector3 value) { return Listed("(", std::array{value.x, value.y, value.z}); }

std::string ToText(Color value) {
  return Listed("RGBA(", std::array{value.r, value.g, value.b, value.a});
}

std::string ToText(const Component* component) {
  if (component == nullptr) return "null";
  return component->Object().Name() + " (" + std::string(component->ClassName()) + ")";
}

}  // namespace rollway
