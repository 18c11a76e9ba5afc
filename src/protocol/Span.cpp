/*
 * Maps each Span to its word and back; ParseSpan compares against SpanName's own results, so both
 * directions share one spelling.
 */
#include "protocol/Span.h"

namespace rollway::protocol {

std::string_view SpanName(Span span) {
  switch (span) {
    case Span::Day:
      return "day";
    case Span::Week:
      return "week";
    case Span::All:
      break;
  }
  return "all";
}

std::optional<Span> ParseSpan(std::string_view name) {
  for (Span span : kSpans) {
    if (SpanName(span) == name) {
      return span;
    }
  }
  return std::nullopt;
}

}  // namespace rollway::protocol
