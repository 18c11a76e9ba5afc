#pragma once

#include <cstring>
#include <string>
#include <type_traits>

namespace rollway {

// The text of a value, made again only when the value changes, bit for bit (so -0 keeps a text
// of its own): a label that shows the same number every frame need not format it every frame.
template <class T>
class TextCache {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  template <class Format>
  const std::string& Of(T value, Format format) {
    if (!made_ || std::memcmp(&value, &value_, sizeof(T)) != 0) {
      text_ = format(value);
      value_ = value;
      made_ = true;
    }
    return text_;
  }

 private:
  T value_{};
  bool made_ = false;
  std::string text_;
};

}  // namespace rollway
