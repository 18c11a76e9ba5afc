#pragma once

#include <cstdint>
#include <string>

#include "protocol/Span.h"

namespace rollway::server {

// One period of a span: the day 2026-12-25, the ISO week 2026-W52, or all time.
struct SpanPeriod {
  std::string label;               // "2026-12-25", "2026-W52", "" for all time
  std::int64_t endSeconds = 0;     // when the next period starts; 0 for all time
  std::int64_t lengthSeconds = 0;  // 0 for all time

  // The period holding `nowSeconds`, or the one `back` periods before it.
  static SpanPeriod Of(protocol::Span span, std::int64_t nowSeconds, int back = 0);
};

// "2026-12-26T00:00:00Z"
std::string UtcTimeText(std::int64_t seconds);

}  // namespace rollway::server
