/*
 * Packs a score and its time into one integer that sorts by score first and earliness second, and
 * takes the score back out of the text Redis answers.
 */
#include "server/ScoreOrder.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rollway::server::score_order {
namespace {

constexpr std::int64_t kEpoch = 1577836800;  // 2020-01-01T00:00:00Z
constexpr std::int64_t kTimeSpan = std::int64_t{1} << 32;

}  // namespace

std::string Encode(std::int64_t score, std::int64_t nowSeconds) {
  // Clamping keeps the time part within 32 bits, so a clock outside the range cannot spill into
  // the score; score 5 at kEpoch gives 5 * 2^32 + 2^32 - 1.
  const std::int64_t elapsed = std::clamp<std::int64_t>(nowSeconds - kEpoch, 0, kTimeSpan - 1);
  return std::to_string(score * kTimeSpan + (kTimeSpan - 1 - elapsed));
}

std::int64_t Decode(std::string_view number) {
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || !(value >= 0) ||
      !(value < 9007199254740992.0)) {
    return -1;
  }
  return static_cast<std::int64_t>(value) / kTimeSpan;
}

std::string Above(std::string_view number) { return "(" + std::string(number); }

}  // namespace rollway::server::score_order
