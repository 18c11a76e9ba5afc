#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rollway::server {

// A sorted-set number that ranks higher scores first and, among equal scores, the earlier one
// first: the score in the high bits, the seconds left until 2156 in the low 32. Redis keeps
// doubles, exact up to 2^53, hence a score of at most 2^21 - 1.
namespace score_order {

std::string Encode(std::int64_t score, std::int64_t nowSeconds);
// The score of a number Redis answered; -1 when it is not one.
std::int64_t Decode(std::string_view number);
// The lowest number that ranks above `number`, for counting those ahead of it.
std::string Above(std::string_view number);

}  // namespace score_order
}  // namespace rollway::server
