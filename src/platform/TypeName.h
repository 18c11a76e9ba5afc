#pragma once

#include <string_view>

namespace rollway {

// The unqualified class name of T, read from the compiler's function signature at compile time.
template <class T>
constexpr std::string_view TypeName() {
  std::string_view signature = __PRETTY_FUNCTION__;
  const auto start = signature.find("T = ") + 4;
  auto end = signature.find_first_of(";]", start);
  std::string_view name = signature.substr(start, end - start);
  const auto lastColon = name.rfind("::");
  if (lastColon != std::string_view::npos) name.remove_prefix(lastColon + 2);
  return name;
}

}  // namespace rollway
