#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace rollway::protocol {

// The periods a board is ranked over: the UTC day, the ISO week (from Monday 00:00 UTC), all time.
enum class Span { Day, Week, All };

inline constexpr std::array<Span, 3> kSpans = {Span::Day, Span::Week, Span::All};

std::string_view SpanName(Span span);
std::optional<Span> ParseSpan(std::string_view name);

}  // namespace rollway::protocol
