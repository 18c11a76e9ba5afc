#pragma once

#include <cstdint>
#include <optional>

#include "platform/GameServices.h"

namespace rollway {

// When the span holding `now` began (0 for all time) and, for day and week, when the next one
// begins; seconds since 1970, UTC.
std::int64_t SpanStart(BoardSpan span, std::int64_t now);
std::optional<std::int64_t> SpanEnd(BoardSpan span, std::int64_t now);

}  // namespace rollway
