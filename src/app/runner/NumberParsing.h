#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rollway {

// Whole-text parses: trailing characters, empty text or overflow give nullopt.
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

}  // namespace rollway
