#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace rollway {

// All the player's integers as one text record (a JSON object), for stores that keep a single
// value per save.
std::string EncodePreferences(const std::map<std::string, std::int32_t, std::less<>>& values);

// Reads a record back. What is not a record, and entries that are not 32-bit integers, are left
// out; `damaged` tells whether anything was.
std::map<std::string, std::int32_t, std::less<>> DecodePreferences(std::string_view record,
                                                                   bool& damaged);

}  // namespace rollway
