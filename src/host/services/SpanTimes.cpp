/*
 * Finds the UTC day or Monday-based week that holds a time by counting whole days since 1970; an
 * end is its start plus the span's fixed length.
 */
#include "host/services/SpanTimes.h"

namespace rollway {
namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

// Rounds down for a positive b: -1 second is in day -1, where plain division gives 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int64_t SpanStart(BoardSpan span, std::int64_t now) {
  const std::int64_t day = FloorDiv(now, kDay);
  switch (span) {
    case BoardSpan::Today:
      return day * kDay;
    // Day 0 steps back 3 days to Monday, day -3; day 4 is itself a Monday and stays.
    case BoardSpan::ThisWeek:
      // 1 January 1970 was a Thursday, three days after a Monday.
      return (day - (((day + 3) % 7) + 7) % 7) * kDay;
    case BoardSpan::AllTime:
      break;
  }
  return 0;
}

std::optional<std::int64_t> SpanEnd(BoardSpan span, std::int64_t now) {
  switch (span) {
    case BoardSpan::Today:
      return SpanStart(span, now) + kDay;
    case BoardSpan::ThisWeek:
      return SpanStart(span, now) + 7 * kDay;
    case BoardSpan::AllTime:
      break;
  }
  return std::nullopt;
}

}  // namespace rollway
