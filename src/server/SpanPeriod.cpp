/*
 * Works out which UTC day or ISO week a moment falls in, with its label, end and length, and
 * writes moments as text. Both go through whole days since 1970, so the local time zone plays no
 * part.
 */
#include "server/SpanPeriod.h"

#include <chrono>
#include <cstdio>

namespace rollway::server {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr std::int64_t kDaySeconds = 86400;

// Rounds down rather than towards zero, so a second before 1970 falls in the day it belongs to.
sys_days DayOf(std::int64_t seconds) {
  return std::chrono::floor<days>(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

std::int64_t SecondsOf(sys_days day) { return day.time_since_epoch().count() * kDaySeconds; }

std::string DateText(sys_days day) {
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

// A span other than Day or Week returns the defaults: an empty label and zeros.
SpanPeriod SpanPeriod::Of(protocol::Span span, std::int64_t nowSeconds, int back) {
  SpanPeriod period;
  const sys_days today = DayOf(nowSeconds);
  if (span == protocol::Span::Day) {
    const sys_days day = today - days(back);
    period.label = DateText(day);
    period.endSeconds = SecondsOf(day + days(1));
    period.lengthSeconds = kDaySeconds;
  } else if (span == protocol::Span::Week) {
    const std::chrono::weekday weekday(today);
    // ISO weekdays run from Monday 1 to Sunday 7. Friday 2026-12-25 is 5, so four days back gives
    // Monday the 21st.
    const sys_days monday = today - days(weekday.iso_encoding() - 1) - days(7 * back);
    // The ISO week belongs to the year of its Thursday.
    const sys_days thursday = monday + days(3);
    const std::chrono::year year = std::chrono::year_month_day(thursday).year();
    const sys_days firstOfYear = sys_days(year / std::chrono::January / 1);
    // Counts the Thursdays of the year up to this one: 2026-12-24 is 357 days after January 1, and
    // 357 / 7 + 1 is week 52.
    const int week = static_cast<int>((thursday - firstOfYear).count() / 7 + 1);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-W%02d", static_cast<int>(year), week);
    period.label = text;
    period.endSeconds = SecondsOf(monday + days(7));
    period.lengthSeconds = 7 * kDaySeconds;
  }
  return period;
}

std::string UtcTimeText(std::int64_t seconds) {
  const sys_days day = DayOf(seconds);
  // Between 0 and 86399 even before 1970, because DayOf rounds down.
  const std::int64_t inDay = seconds - SecondsOf(day);
  char text[32];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", DateText(day).c_str(),
                static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                static_cast<int>(inDay % 60));
  return text;
}

}  // namespace rollway::server
