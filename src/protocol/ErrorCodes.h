#pragma once

#include <string_view>

namespace rollway::protocol {

// The `code` of an error answer, with the HTTP status that carries it.
inline constexpr std::string_view kBadRequest = "bad_request";               // 400
inline constexpr std::string_view kScoreOutOfRange = "score_out_of_range";   // 400
inline constexpr std::string_view kUnauthorized = "unauthorized";            // 401
inline constexpr std::string_view kForbidden = "forbidden";                  // 403
inline constexpr std::string_view kNotFound = "not_found";                   // 404
inline constexpr std::string_view kMethodNotAllowed = "method_not_allowed";  // 405
inline constexpr std::string_view kTooLarge = "too_large";                   // 413
inline constexpr std::string_view kRateLimited = "rate_limited";  // 429, with Retry-After
inline constexpr std::string_view kInternal = "internal";         // 500: a fault of the server
inline constexpr std::string_view kUnavailable = "unavailable";   // 503: Redis is unreachable

}  // namespace rollway::protocol
